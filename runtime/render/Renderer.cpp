/*
 * The scene's registry holds bare pointers, so OnDestroy withdraws what Awake added.
 */
#include "runtime/render/Renderer.h"

#include "runtime/core/Scene.h"

namespace qt {

void Renderer::Awake() { scene().Registry<Renderer>().push_back(this); }

void Renderer::OnDestroy() { scene().Unregister(this); }

}  // namespace qt
