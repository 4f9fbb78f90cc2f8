#pragma once
// Smooth 2D gradient noise (Perlin's), for wander and fluctuation that
// changes slowly with time: PerlinNoise(x, y) lies in 0..1, is 0.5 on every
// whole-number lattice point and varies continuously between them. The
// same point gives the same value on every run and platform.
namespace engine::Mathf {

float PerlinNoise(float x, float y);

}  // namespace engine::Mathf
