/*
 * Step and DeliverEvents do nothing and leave the scene untouched.
 */
#include "runtime/PhysicsWorld.h"

namespace qt {

void PhysicsWorld::Step(float) { (void)scene_; }
void PhysicsWorld::DeliverEvents() {}

}  // namespace qt
