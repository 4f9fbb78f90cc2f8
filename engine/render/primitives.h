#pragma once
// Simple meshes made in code (boxes, planes, spheres, cylinders) with
// normals, UVs and the world's clockwise-from-the-front winding. Centred on
// the origin unless stated.
#include "engine/scene/mesh.h"

namespace engine::Primitives {

MeshPtr Box(const Vector3& size);
// Flat on XZ facing up, `divisions` quads along each side; UVs repeat
// `uvRepeat` times across it.
MeshPtr Plane(float width, float depth, int divisions = 1, float uvRepeat = 1.0f);
MeshPtr Sphere(float radius, int segments = 16, int rings = 12);
// Axis along X (a wheel), `segments` around.
MeshPtr Cylinder(float radius, float width, int segments = 20);

}  // namespace engine::Primitives
