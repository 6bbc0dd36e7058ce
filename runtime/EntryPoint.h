#pragma once
// Included once, by the file that defines main. Where the platform starts the app itself
// (Android's activity), SDL renames main to SDL_main and calls it; elsewhere this is nothing.
#include <SDL_main.h>
