#pragma once
// A renderer that reaches up into the UI it draws: the layering check refuses it.
#include "runtime/ui/Fine.h"
