/*
 * Reaches the scene and its services through the owning object, so these shortcuts work only once
 * GameObject::Attach has set owner_, not in a component's constructor.
 */
#include "runtime/core/Component.h"

#include "runtime/core/GameObject.h"
#include "runtime/core/Scene.h"

namespace qt {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
Engine& Component::engine() const { return owner_->scene().engine(); }
const Services& Component::services() const { return owner_->scene().services(); }
Log& Component::log() const { return owner_->scene().log(); }
Store& Component::store() const { return services().Get<Store>(); }
Time& Component::time() const { return owner_->scene().time(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // While the component is not awoken or its object is inactive, only the flag changes and no
    // hooks are asked for.
    if (awoken_ && owner_->activeInHierarchy()) scene().EnableHooks(*this, enabled);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy() && !removed_; }

void Component::StartCoroutine(Routine routine) { scene().StartRoutine(*this, std::move(routine)); }

void Component::StopAllCoroutines() { scene().StopRoutines(*this); }

std::uint32_t NextTypeNumber(TypeNumbers space) {
    static std::uint32_t next[2] = {0, 0};
    // Kind and Lookup count separately from 0, so a number is unique only within its own space.
    return next[space == TypeNumbers::Kind ? 0 : 1]++;
}

}  // namespace qt
