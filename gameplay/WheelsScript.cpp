#include "gameplay/WheelsScript.h"

#include "runtime/Collider2D.h"
#include "runtime/Collision2D.h"
#include "runtime/GameObject.h"

void WheelsScript::OnCollisionEnter2D(const qt::Collision2D& collision) {
    if (collision.gameObject->CompareTag("Path")) wheelIsGrounded = true;
}

void WheelsScript::OnCollisionExit2D(const qt::Collision2D& collision) {
    if (collision.gameObject->CompareTag("Path")) wheelIsGrounded = false;
}
