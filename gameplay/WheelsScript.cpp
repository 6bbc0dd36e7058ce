/*
 * Keeps one flag from the contact events with objects tagged Path: touching one sets it, leaving
 * one clears it, and other collisions do not change it.
 */
#include "gameplay/WheelsScript.h"

#include "runtime/core/GameObject.h"
#include "runtime/physics/Collider2D.h"
#include "runtime/physics/Collision2D.h"
#include "state/Tags.h"

void WheelsScript::OnCollisionEnter2D(const qt::Collision2D& collision) {
    if (collision.gameObject->CompareTag(Tags::Path)) wheelIsGrounded = true;
}

void WheelsScript::OnCollisionExit2D(const qt::Collision2D& collision) {
    if (collision.gameObject->CompareTag(Tags::Path)) wheelIsGrounded = false;
}
