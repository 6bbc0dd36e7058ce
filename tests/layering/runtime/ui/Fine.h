#pragma once
// The UI may use the renderer.
#include "runtime/render/DrawsUi.h"
