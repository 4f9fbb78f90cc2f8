#pragma once
// MinimapView: the race screen's map, drawn as UI: the track's outline as a
// light line with a dark edge, the start line, and every racer as a dot
// where its map marker (RacerPointer) is (opponents in one colour, the
// player bigger, in its own colour, with a white rim, drawn last; a
// knocked-out racer grey). Without markers (the race manager's
// `showRacerPointers` off) the dots are at the racers themselves. The
// outline (world x, z) is scene data; without one it is taken from the
// route's nodes when the scene starts. The map is fitted into the widget's
// rectangle with north (world +z) up.
#include <vector>

#include "engine/scene/mesh.h"
#include "engine/ui/graphic.h"

class RacerPointer;
class Statistics;

class MinimapView final : public engine::Graphic {
  ENGINE_COMPONENT(MinimapView)
 public:
  MinimapView() { raycastTarget = false; }
  std::vector<engine::Vector2> outline;  // world (x, z), a closed loop
  float lineWidth = 5.0f;                // canvas units
  float dotRadius = 4.0f;                // a dark rim 1.5 wider, so close dots stay apart
  float playerDotRadius = 6.5f;
  float padding = 12.0f;
  engine::Color roadColor{0.92f, 0.94f, 0.98f, 0.95f};
  engine::Color edgeColor{0.0f, 0.0f, 0.0f, 0.6f};
  engine::Color opponentColor{1.0f, 0.72f, 0.1f, 1.0f};
  engine::Color playerColor{0.1f, 1.0f, 0.3f, 1.0f};
  engine::Color startColor{1.0f, 1.0f, 1.0f, 1.0f};

  void Start() override;
  void Update() override;
  void Populate(const engine::UiDrawContext& context) override;

  // Where a world point lands in the widget's own rectangle.
  engine::Vector2 MapPoint(engine::Vector2 worldXZ, const engine::Rect& rect) const;
  struct Dot {
    engine::Vector2 worldXZ;
    bool player = false, knockedOut = false;
  };
  // The dots drawn this frame: one per marker (or per racer without
  // markers), the player's last.
  std::vector<Dot> Dots() const;

 private:
  void RefreshRacers();
  void Fit();
  std::vector<engine::Ref<Statistics>> racers_;
  std::vector<engine::Ref<RacerPointer>> markers_;
  engine::Vector2 lo_{0.0f}, hi_{1.0f};
  int refreshIn_ = 0;
};
