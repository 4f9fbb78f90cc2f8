// The UI drawn over the 3D view in a real window: texts (Latin and Chinese,
// with size tags) have glyph pixels where they are laid out, a filled image
// covers its fraction, and canvas-group alpha fades a panel.
#include "../render/screen_fixture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

using namespace engine;

namespace {
GameObject* MakeCanvas() {
  auto* go = GameObject::Create("HUD");
  go->AddComponent<Canvas>()->referenceResolution = {320.0f, 240.0f};  // one unit per pixel
  return go;
}

// A widget by its lower-left corner and size, in pixels of the 320 × 240 window.
GameObject* Widget(GameObject* parent, const char* name, Rect r) {
  auto* go = GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  auto* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(0.0f);
  rt->anchoredPosition = r.min();
  rt->sizeDelta = r.size();
  return go;
}
}  // namespace

TEST_F(ScreenTest, UiTextsDrawTheirGlyphsInTheirRectangles) {
  AddCamera();
  GameObject* canvas = MakeCanvas();
  // Picture rows count from the top: a text at canvas y 160..220 is drawn in
  // picture rows 20..80.
  auto* go = Widget(canvas, "Go", Rect{20, 160, 280, 60});
  auto* go_text = go->AddComponent<Text>();
  go_text->text = "冲!";
  go_text->fontSize = 48;
  go_text->alignment = TextAnchor::MiddleCenter;
  auto* lap = Widget(canvas, "LastLap", Rect{20, 20, 280, 60});
  auto* lap_text = lap->AddComponent<Text>();
  lap_text->text = "<size=40>新纪录!</size> 1:23";
  lap_text->fontSize = 20;
  lap_text->color = {1.0f, 0.9f, 0.2f, 1.0f};
  Frames(1);
  const Bitmap img = Capture();
  KeepPicture(img, "ui_texts");
  const int top = CountBright(img, 20, 20, 300, 80);
  const int bottom = CountBright(img, 20, 160, 300, 220);
  EXPECT_GT(top, 150) << "冲! has glyph pixels";
  EXPECT_GT(bottom, 150) << "新纪录! has glyph pixels";
  EXPECT_LT(top, 280 * 60 / 2) << "glyphs, not a filled box";
  EXPECT_EQ(CountBright(img, 0, 100, 320, 140), 0) << "nothing between the two texts";
  // The yellow text is yellow.
  const Color c = MeanColor(img, 20, 160, 300, 220);
  EXPECT_GT(c.r, c.b * 2.0f);
}

TEST_F(ScreenTest, FilledImageCoversItsFractionAndGroupsFadeIt) {
  AddCamera();
  GameObject* canvas = MakeCanvas();
  auto* bar = Widget(canvas, "NitroBar", Rect{0, 100, 320, 40});
  auto* img = bar->AddComponent<Image>();
  img->color = {0.0f, 1.0f, 0.0f, 1.0f};
  img->type = ImageType::Filled;
  img->fillMethod = FillMethod::Horizontal;
  img->SetFillAmount(0.25f);
  Frames(1);
  Bitmap pic = Capture();
  EXPECT_GT(MeanColor(pic, 2, 105, 78, 135).g, 0.95f);
  EXPECT_LT(MeanColor(pic, 82, 105, 318, 135).g, 0.02f);

  bar->AddComponent<CanvasGroup>()->alpha = 0.5f;
  pic = Capture();
  EXPECT_NEAR(MeanColor(pic, 2, 105, 78, 135).g, 0.5f, 0.05f);
}
