#pragma once
// Text drawn in the world (racer tags, the 3D speed read-out): it lies in its
// object's XY plane and reads correctly to a camera looking along the
// object's forward, or, with faceCamera, turns to every camera that draws it.
// Rich text as in rich_text.h. Nothing is laid out headless.
#include <string>

#include "engine/render/text_layout.h"
#include "engine/scene/behaviour.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

class TextMesh final : public Behaviour {
  ENGINE_COMPONENT(TextMesh)
 public:
  std::string text;
  Color color = Color::White();
  // One em is characterSize × fontSize / 10 metres high (1 m by default).
  // Glyphs are drawn at a pixel size that suits their size on screen.
  float characterSize = 1.0f;
  int fontSize = 10;
  TextAnchor anchor = TextAnchor::MiddleCenter;     // where the object's origin sits on the text
  TextAlignment alignment = TextAlignment::Center;  // of the lines against each other
  float lineSpacing = 1.0f;
  bool richText = true;
  bool bold = false;
  bool faceCamera = false;
  FontPtr font;  // null: the default font

  // Height in metres of one em.
  float emSize() const { return characterSize * static_cast<float>(fontSize) * 0.1f; }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
