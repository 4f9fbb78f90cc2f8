// The map's parts: the racers' markers (RacerPointer), the map camera's rig
// (MinimapFollowTarget, MinimapCameraSizeModifier) on a bare scene, and the
// map of a real race drawing one dot per marker.
#include <cmath>

#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "race_screen_fixture.h"
#include "race_ui/minimap_follow_target.h"
#include "race_ui/minimap_view.h"
#include "race_ui/racer_pointer.h"
#include "tests/support/engine_test.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using engine::Quat::Euler;
using engine::Quat::EulerAngles;

// Runs the map's parts without a race: the registered scene builder is empty, so a test sees just
// the objects it creates itself, and time moves in fixed steps of 0.02 s through Frames.
class MapPartsTest : public EngineTest {
 protected:
  void SetUp() override {
    engine::SceneManager::RegisterScene("Map", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow("Map");
  }
  engine::Scene& scene() { return *engine::SceneManager::GetActiveScene(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::FrameLoop::Frame(0.02f);
  }
  // A marker copied from an inactive template, as the race manager does.
  RacerPointer* Marker(GameObject* racer) {
    GameObject* go = scene().CreateGameObject("Pointer");
    // Switched off before the component goes on, like a template's copy. Nothing else here
    // switches it on again, so the activeSelf check in the first test holds only if SetTarget does
    // so.
    go->SetActive(false);
    auto* m = go->AddComponent<RacerPointer>();
    m->SetTarget(racer);
    return m;
  }
};

// Moves its object during Update, before any late step.
class Mover final : public engine::Behaviour {
  ENGINE_COMPONENT(Mover)
 public:
  Vector3 step{0.0f};
  // The step is added per Update and not scaled by time, so a follower that reads the position too
  // early is off by exactly one step.
  void Update() override { transform()->SetPosition(transform()->position() + step); }
};

float Heading(const engine::Quaternion& q) { return EulerAngles(q).y; }
// Shortest way round the circle, so equal headings written differently still match: 300 against
// -60 gives 360, which fmod turns into 0, and 359 against 1 gives min(358, 2) = 2.
float AngleGap(float a, float b) {
  const float d = std::fmod(std::fabs(a - b), 360.0f);
  return std::min(d, 360.0f - d);
}

// Each case tilts the racer in at most one way besides its yaw, and the marker must keep the yaw
// alone. The second half then moves the racer to show which coordinates are followed.
TEST_F(MapPartsTest, AMarkerStaysHighAboveItsRacerTurnedToItsHeadingOnly) {
  struct Case {
    const char* name;
    Vector3 euler;  // the racer's pitch, yaw, roll
    float heading;  // the marker's, degrees
  };
  const Case cases[] = {
      {"level", {0.0f, 0.0f, 0.0f}, 0.0f},
      {"turned", {0.0f, 90.0f, 0.0f}, 90.0f},
      {"nose up on a slope", {20.0f, 135.0f, 0.0f}, 135.0f},
      {"nose down, turned left", {-15.0f, 300.0f, 0.0f}, 300.0f},
      {"leaning in a bend", {0.0f, 45.0f, 10.0f}, 45.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* racer = scene().CreateGameObject("Racer");
    racer->transform()->SetPosition({10.0f, 3.0f, -4.0f});
    racer->transform()->SetRotation(Euler(c.euler));
    RacerPointer* m = Marker(racer);
    ASSERT_TRUE(m->gameObject()->activeSelf()) << "the copy wakes";
    Frames(1);
    // The racer stands at y = 3, so this is 25 above it. The height is settled once: after the
    // climb to y = 12 below, the marker is still expected at 28.
    EXPECT_FLOAT_EQ(m->wantedHeight, 28.0f);
    const engine::Quaternion q = m->transform()->rotation();
    // A turn about the vertical has only w and y, so any pitch or roll carried over would show in
    // x or z.
    EXPECT_NEAR(q.x, 0.0f, 1e-6f);
    EXPECT_NEAR(q.z, 0.0f, 1e-6f);
    // Catches clearing x and z without rescaling the rest: with a pitch of 20 degrees, w and y
    // alone have length cos(10) = 0.985.
    EXPECT_NEAR(std::sqrt(q.w * q.w + q.y * q.y), 1.0f, 1e-5f) << "a unit rotation";
    EXPECT_LT(AngleGap(Heading(q), c.heading), 1.0f) << Heading(q);
    // The racer climbs and drives on: the marker follows across, not up.
    racer->transform()->SetPosition({30.0f, 12.0f, 5.0f});
    Frames(1);
    const Vector3 at = m->transform()->position();
    EXPECT_FLOAT_EQ(at.x, 30.0f);
    EXPECT_FLOAT_EQ(at.y, 28.0f);
    EXPECT_FLOAT_EQ(at.z, 5.0f);
    engine::Destroy(racer);
    engine::Destroy(m->gameObject());
    Frames(1);
  }
}

// Covers the two moments when a marker has nothing to copy: a racer whose rotation holds no
// heading, and a racer that no longer exists.
TEST_F(MapPartsTest, AMarkerOfARacerUpsideDownOrGoneKeepsItsOwnPlace) {
  GameObject* racer = scene().CreateGameObject("Racer");
  racer->transform()->SetRotation(Euler(0.0f, 70.0f, 0.0f));
  RacerPointer* m = Marker(racer);
  Frames(1);
  const engine::Quaternion before = m->transform()->rotation();
  // Half a turn about a level axis leaves no heading in the rotation.
  racer->transform()->SetRotation(engine::Quaternion(0.0f, 1.0f, 0.0f, 0.0f));
  Frames(1);
  const engine::Quaternion after = m->transform()->rotation();
  // Both w and y of the racer's rotation are 0 here, so scaling that pair to unit length would
  // divide by zero and spread NaN into the marker.
  EXPECT_FALSE(std::isnan(after.w) || std::isnan(after.y));
  EXPECT_LT(engine::Quat::Angle(before, after), 0.01f) << "kept";
  // Its racer destroyed: the marker stands where it was.
  const Vector3 at = m->transform()->position();
  // The marker is a separate object and outlives its racer, so m stays usable after this.
  engine::Destroy(racer);
  Frames(2);
  EXPECT_EQ(m->transform()->position(), at);
}

// Tries all four settings of the two follow switches, each with a fresh camera and a car that
// moves every frame.
TEST_F(MapPartsTest, TheMapCameraFollowsThePlayerLateInTheFrameAsSet) {
  struct Case {
    bool position, rotation;
  };
  for (const Case c :
       {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
    SCOPED_TRACE(std::to_string(c.position) + std::to_string(c.rotation));
    // The camera first: its Update runs before the car's move.
    GameObject* cam = scene().CreateGameObject("Minimap Camera");
    cam->transform()->SetPosition({0.0f, 50.0f, 0.0f});
    cam->transform()->SetRotation(Euler(90.0f, 0.0f, 0.0f));
    auto* rig = cam->AddComponent<MinimapFollowTarget>();
    rig->followPosition = c.position;
    rig->followRotation = c.rotation;
    GameObject* player = scene().CreateGameObject("Player Car");
    player->SetTag("Player");
    player->transform()->SetPosition({5.0f, 2.0f, 7.0f});
    player->transform()->SetRotation(Euler(10.0f, 60.0f, 5.0f));
    // With the camera created first, following in Update would leave it one unit behind in x,
    // which the exact comparison below would catch.
    player->AddComponent<Mover>()->step = {1.0f, 0.0f, 0.0f};
    Frames(3);
    ASSERT_EQ(rig->target.Get(), player->transform()) << "found by its tag";
    const Vector3 at = cam->transform()->position();
    const Vector3 p = player->transform()->position();  // after this frame's move
    if (c.position) {
      EXPECT_FLOAT_EQ(at.x, p.x) << "the racer's final place this frame";
      // The rig sets this height itself: it is neither the camera's starting 50 nor taken from the
      // player's 2.
      EXPECT_FLOAT_EQ(at.y, 100.0f);
      EXPECT_FLOAT_EQ(at.z, p.z);
    } else {
      EXPECT_EQ(at, Vector3(0.0f, 50.0f, 0.0f));
    }
    const Vector3 e = EulerAngles(cam->transform()->rotation());
    // Of the player's pitch 10, yaw 60 and roll 5, only the yaw may reach the camera.
    EXPECT_LT(AngleGap(e.x, 90.0f), 0.5f) << "still looking down";
    EXPECT_LT(AngleGap(e.y, c.rotation ? 60.0f : 0.0f), 0.5f) << e.y;
    // The rig finds its target by tag, so the old player must be gone before the next case creates
    // another one tagged the same.
    engine::Destroy(player);
    engine::Destroy(cam);
    Frames(1);
  }
}

// Goes through three stages in one scene: no rig, a rig without a camera, and a complete rig. The
// first two pass simply by getting through the frame.
TEST_F(MapPartsTest, TheTracksSizeSettingZoomsTheMapCameraOnlyWhenThereIsOne) {
  // No rig: nothing happens.
  scene().CreateGameObject("Size")->AddComponent<MinimapCameraSizeModifier>()->sizeToSet = 80.0f;
  Frames(1);
  // A rig without a camera, then one with.
  GameObject* bare = scene().CreateGameObject("Rig");
  bare->AddComponent<MinimapFollowTarget>();
  scene().CreateGameObject("Size")->AddComponent<MinimapCameraSizeModifier>()->sizeToSet = 90.0f;
  Frames(1);
  // Removed so that the last stage has a single rig, the one that carries a camera.
  engine::Destroy(bare);
  Frames(1);
  GameObject* cam = scene().CreateGameObject("Minimap Camera");
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->orthographic = true;
  cam->AddComponent<MinimapFollowTarget>();
  scene().CreateGameObject("Size")->AddComponent<MinimapCameraSizeModifier>()->sizeToSet = 140.0f;
  Frames(1);
  // The objects asking for 80 and 90 are still in the scene, so this also shows that neither
  // overrides the newest setting.
  EXPECT_FLOAT_EQ(camera->orthographicSize, 140.0f);
}

}  // namespace

class RaceMapTest : public RaceScreenTest {};

TEST_F(RaceMapTest, EveryRacerHasAMarkerAndTheMapADotThereThePlayersLast) {
  Load({0, "Circuit", 5, 1, true});
  ASSERT_TRUE(RunUntil([&] { return race() && race()->raceStarted; }, 20.0f));
  // Lets the cars drive on from the start, so the markers are compared with moving racers.
  Frames(150);
  std::vector<RacerPointer*> markers = engine::FindObjectsOfType<RacerPointer>();
  ASSERT_EQ(markers.size(), 6u) << "the player and five opponents";
  int players = 0;
  for (const RacerPointer* m : markers) {
    ASSERT_NE(m->racer(), nullptr);
    players += m->racer()->IsPlayer() ? 1 : 0;
    const Vector3 racer = m->racer()->transform()->position();
    const Vector3 at = m->transform()->position();
    EXPECT_NEAR(at.x, racer.x, 1e-3f);
    EXPECT_NEAR(at.z, racer.z, 1e-3f);
    // A margin rather than an exact height, because the marker's height does not follow the
    // racer's.
    EXPECT_GT(at.y, racer.y + 20.0f) << "high above the track";
  }
  EXPECT_EQ(players, 1);
  MinimapView* map = engine::FindObjectOfType<MinimapView>();
  ASSERT_NE(map, nullptr);
  const std::vector<MinimapView::Dot> dots = map->Dots();
  ASSERT_EQ(dots.size(), 6u);
  EXPECT_TRUE(dots.back().player) << "the player's dot is drawn last, over the others";
  for (size_t i = 0; i + 1 < dots.size(); ++i) EXPECT_FALSE(dots[i].player);
  for (const MinimapView::Dot& d : dots) {
    // Dots are matched to markers by place, not by index, since the player's dot is moved to the
    // end. The flat worldXZ holds the world z in its y.
    bool atAMarker = false;
    for (const RacerPointer* m : markers)
      atAMarker |= std::fabs(m->transform()->position().x - d.worldXZ.x) < 1e-3f &&
                   std::fabs(m->transform()->position().z - d.worldXZ.y) < 1e-3f;
    EXPECT_TRUE(atAMarker);
  }
}
