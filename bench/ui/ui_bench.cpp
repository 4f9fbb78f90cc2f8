// One frame of a race-screen-sized UI, headless: the frame loop (layout,
// pointers, focus, widgets) and the overlay's draw list that the renderer
// would upload. Eight standings rows of three texts, the place, lap, time,
// speed and gear lines, a message, gauges and lamps: 33 texts, 20 images.
//
//   UnchangedTexts  nothing changes: no glyph layout at all
//   ClockText       the race clock changes every frame: one layout
//   AllTextsChange  every text changes every frame (the cost without the
//                   cache, for comparison)
//
// Counters per frame: layouts (LayoutText calls) and vertices drawn.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/screen.h"
#include "engine/render/text_layout.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_query.h"

using namespace engine;

namespace {

// Builds a race-like canvas in code and times whole frames of it under three amounts of text
// change. BuildHud resets the engine's shared state, makes the tree with Widget and AddText, runs
// a few frames, and returns pointers to the texts. Run then writes to those texts, runs a frame
// and builds the draw list, in that order, so a change is paid for in the round that made it. The
// layout counter is read before and after the loop, which turns the total into layouts per frame.
GameObject* Widget(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos,
                   Vector2 size) {
  auto* go = GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  auto* rt = go->AddComponent<RectTransform>();
  // Both anchors and the pivot share one point, so sizeDelta is the widget's size and pos the
  // offset from that point of the parent. With {1, 1} and {-20, -20} the top right corner sits 20
  // units in from the parent's.
  rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return go;
}

Text* AddText(GameObject* go, const std::string& s, float size) {
  auto* t = go->AddComponent<Text>();
  t->text = s;
  t->fontSize = size;
  return t;
}

// Plain pointers to components that belong to the scene's objects. The clock is also one of texts,
// so a loop over texts rewrites it too.
struct Hud {
  std::vector<Text*> texts;
  Text* clock = nullptr;
};

Hud BuildHud() {
  // Frame loop, input, screen size and scene registry outlive a single benchmark, so each run sets
  // them again. The empty scene has to be registered before it can be loaded by name, and loaded
  // before the objects are created.
  FrameLoop::Reset();
  Input::Reset();
  Screen::SetSize(1280, 720);
  SceneManager::ClearRegistry();
  SceneManager::RegisterScene("Hud", [](Scene&) {});
  SceneManager::LoadSceneNow("Hud");
  auto* root = GameObject::Create("HUD");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->referenceResolution = {1280, 720};
  canvas->screenMatchMode = ScreenMatchMode::Expand;
  auto* safe = GameObject::Create("Safe");
  safe->transform()->SetParent(root->transform(), false);
  safe->AddComponent<RectTransform>();
  safe->AddComponent<SafeArea>();
  Hud hud;
  const char* lines[] = {"名次 3/8", "圈数 2/3", "00:42:17", "最佳 01:05:33", "186", "4"};
  for (int i = 0; i < 6; ++i) {
    // Lines are 40 high and 44 apart: the first starts at -20, the sixth at -240.
    auto* go =
        Widget(safe, "Line " + std::to_string(i), {0, 1}, {20, -20.0f - 44.0f * i}, {360, 40});
    hud.texts.push_back(AddText(go, lines[i], 32));
  }
  // Index 2 is the "00:42:17" entry of lines; reordering that array would make the clock benchmark
  // change another text.
  hud.clock = hud.texts[2];
  auto* standings = Widget(safe, "Standings", {1, 1}, {-20, -20}, {360, 8 * 36});
  auto* column = standings->AddComponent<VerticalLayoutGroup>();
  column->childControlWidth = column->childForceExpandWidth = true;
  for (int r = 0; r < 8; ++r) {
    // Every row is created at {0, 0}; the column's layout group is what spreads them over the 8 *
    // 36 = 288 units of height.
    auto* row = Widget(standings, "Row " + std::to_string(r), {0, 1}, {0, 0}, {360, 36});
    row->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->childControlWidth = h->childForceExpandWidth = true;
    hud.texts.push_back(
        AddText(Widget(row, "Place", {0, 0}, {0, 0}, {40, 36}), std::to_string(r + 1), 24));
    hud.texts.push_back(
        AddText(Widget(row, "Name", {0, 0}, {0, 0}, {200, 36}), "车手 " + std::to_string(r), 24));
    hud.texts.push_back(AddText(Widget(row, "Gap", {0, 0}, {0, 0}, {120, 36}),
                                "+0" + std::to_string(r) + ".25", 24));
  }
  hud.texts.push_back(
      AddText(Widget(safe, "Message", {0.5f, 0.5f}, {0, 120}, {800, 80}), "最后一圈", 56));
  hud.texts.push_back(
      AddText(Widget(safe, "Countdown", {0.5f, 0.5f}, {0, 0}, {300, 200}), "3", 120));
  hud.texts.push_back(
      AddText(Widget(safe, "Wrong way", {0.5f, 0.5f}, {0, -120}, {500, 60}), "逆行!", 40));
  // Gauges run leftwards from the bottom right corner, 24 wide and 30 apart, so the twelfth is at
  // -20 - 330 = -350.
  for (int i = 0; i < 12; ++i) {
    auto* img =
        Widget(safe, "Gauge " + std::to_string(i), {1, 0}, {-20.0f - 30.0f * i, 20}, {24, 120})
            ->AddComponent<Image>();
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Vertical;
    img->SetFillAmount(0.5f);
  }
  // Warm-up: the glyphs go into the atlas once.
  DrawList2D list;
  for (int i = 0; i < 3; ++i) {
    FrameLoop::Frame(1.0f / 60.0f);
    UiQuery::BuildDrawList(list);
  }
  return hud;
}

// changing selects the load: 0 leaves the texts alone, 1 rewrites the clock, anything above
// rewrites them all.
void Run(benchmark::State& state, int changing) {
  Hud hud = BuildHud();
  if (!Font::Default()) {
    state.SkipWithError("no default font");
    return;
  }
  DrawList2D list;
  // Taken after BuildHud's warm-up frames, so the first layout of each text stays out of the
  // count.
  const uint64_t layouts0 = TextLayoutCount();
  size_t vertices = 0;
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    // The last part stays within 10 to 99, so the text keeps its length, and it differs from the
    // round before: frame 89 gives 99, frame 90 gives 10.
    if (changing == 1) hud.clock->text = "00:42:" + std::to_string(10 + frame % 90);
    // Consecutive frames give different numbers, 99 being followed by 0, so no text keeps its
    // string from the round before.
    if (changing > 1)
      for (Text* t : hud.texts) t->text = std::to_string(frame % 100) + " 车";
    FrameLoop::Frame(1.0f / 60.0f);
    UiQuery::BuildDrawList(list);
    vertices = list.vertices().size();
    benchmark::DoNotOptimize(list.vertices().data());
  }
  // kAvgIterations divides the difference by the number of iterations: 500 layouts over 500 rounds
  // show as 1.
  state.counters["layouts/frame"] = benchmark::Counter(
      static_cast<double>(TextLayoutCount() - layouts0), benchmark::Counter::kAvgIterations);
  state.counters["vertices"] = static_cast<double>(vertices);
  state.counters["texts"] = static_cast<double>(hud.texts.size());
  FrameLoop::Reset();
  SceneManager::ClearRegistry();
}

void BM_UiFrame_UnchangedTexts(benchmark::State& state) { Run(state, 0); }
void BM_UiFrame_ClockText(benchmark::State& state) { Run(state, 1); }
void BM_UiFrame_AllTextsChange(benchmark::State& state) { Run(state, 2); }

}  // namespace

BENCHMARK(BM_UiFrame_UnchangedTexts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiFrame_ClockText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiFrame_AllTextsChange)->Unit(benchmark::kMicrosecond);
