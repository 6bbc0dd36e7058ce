#pragma once
// Two-dimensional gradient (Perlin) noise in [0, 1]: the same point always gives the same
// value and nearby points give nearby values. Pure function, any thread; the pattern
// repeats every 256 units on each axis.
namespace qt {

float PerlinNoise(float x, float y);

}  // namespace qt
