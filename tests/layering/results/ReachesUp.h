#pragma once
// A results header that reaches up into the gameplay: the layering check refuses it.
#include "gameplay/Fine.h"
