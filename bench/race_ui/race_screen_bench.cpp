// The race screen's own cost per frame, headless, with eight racers: its
// per-frame updates (RaceUI, the name tags, the map, the arrow, blinking
// texts and shadows) and the layout of everything it draws (the overlay's
// triangles and the texts' glyphs), as a window would build them at
// 1280 × 720. The race itself runs between the timed parts.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/render/draw_list_2d.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "race_screen_setup.h"
#include "race_ui/hud_widgets.h"
#include "race_ui/minimap_view.h"
#include "race_ui/race_ui.h"
#include "race_ui/racer_name.h"
#include "race_ui/text_alpha.h"
#include "race_ui/waypoint_arrow.h"

namespace {

// The overlay of one canvas, built the way the renderer builds it.
void Layout(engine::Canvas& canvas, engine::DrawList2D& list) {
  const float scale = canvas.scaleFactor();
  glm::mat3 toScreen(1.0f);
  toScreen[0][0] = toScreen[1][1] = scale;
  for (engine::Graphic* g : canvas.GetComponentsInChildren<engine::Graphic>()) {
    if (!g->isActiveAndEnabled()) continue;
    engine::UiDrawContext ctx;
    ctx.list = &list;
    ctx.toScreen = toScreen * engine::RectTransform::LocalToCanvas(g->gameObject());
    ctx.rect = engine::RectTransform::RectOf(g->gameObject());
    ctx.alpha = engine::CanvasGroup::AlphaOf(g->gameObject());
    ctx.pixelsPerUnit = scale;
    g->Populate(ctx);
  }
}

void BM_RaceScreenFrame(benchmark::State& state) {
  engine::Screen::SetSize(1280, 720);
  if (!StartEightCarRace(0.02f)) {
    state.SkipWithError("the race did not start");
    return;
  }
  RaceUI* ui = RaceUI::instance.Get();
  engine::Canvas* canvas = ui ? ui->GetComponent<engine::Canvas>() : nullptr;
  if (!canvas) {
    state.SkipWithError("no race screen");
    return;
  }
  engine::DrawList2D list;
  size_t triangles = 0;
  for (auto _ : state) {
    engine::FrameLoop::Frame(0.02f);  // the race, not timed
    const auto t0 = std::chrono::steady_clock::now();
    ui->Update();
    for (RacerName* tag : engine::FindObjectsOfType<RacerName>()) tag->Update();
    for (MinimapView* map : engine::FindObjectsOfType<MinimapView>()) map->Update();
    for (WaypointArrow* arrow : engine::FindObjectsOfType<WaypointArrow>()) arrow->LateUpdate();
    for (TextAlpha* blink : engine::FindObjectsOfType<TextAlpha>()) blink->Update();
    for (TextShadow* shadow : engine::FindObjectsOfType<TextShadow>()) shadow->LateUpdate();
    list.Clear();
    Layout(*canvas, list);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    triangles = list.indices().size() / 3;
  }
  state.counters["triangles"] = static_cast<double>(triangles);
  engine::FrameLoop::Reset();
  engine::SceneManager::ClearRegistry();
}

}  // namespace

BENCHMARK(BM_RaceScreenFrame)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);
