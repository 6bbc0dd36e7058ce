#pragma once
// Game state that talks to SDL itself: the layering check refuses it.
#include <SDL.h>
