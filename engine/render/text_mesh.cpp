/*
 * Lists the component with the render registry while it is enabled and takes it off when disabled.
 */
#include "engine/render/text_mesh.h"

#include "engine/render/render_registry.h"

namespace engine {

void TextMesh::OnEnable() { RenderRegistry::TextMeshes().Add(this); }
void TextMesh::OnDisable() { RenderRegistry::TextMeshes().Remove(this); }

}  // namespace engine
