// The race-kit wheels' surfaces come from the scene's SurfaceManager by the
// physics material name under the wheel (a " (Instance)" suffix ignored; an
// unknown material keeps the last surface): the car's penalty flag, skid
// marks allowed, and off-road skidding; the car's slide flag follows its
// rear tyre.
#include "engine/render/renderer.h"
#include "engine/render/skid_marks.h"
#include "engine/scene/find.h"
#include "kit_fixture.h"
#include "vehicles/kit/surface_manager.h"
#include "vehicles/kit/wheels.h"

namespace {

class KitSurfaceTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    auto* m = scene().CreateGameObject("SurfaceManager")->AddComponent<SurfaceManager>();
    m->physicMaterialSurface = {
        {"Road", SurfaceType::OnRoad, "Asphalt", {}, "skid", true, false},
        {"Grass", SurfaceType::OffRoad, "Grass", {}, "skid_offroad", false, true},
    };
    scene().CreateGameObject("Skidmarks")->AddComponent<engine::SkidMarks>();
  }
  // A car standing still on a slab of `material`, at `x`.
  Car_Controller* CarOn(const std::string& material) {
    vehicle_test::FlatGround(scene(), material, {0.0f, 0.0f, 0.0f}, {60.0f, 1.0f, 600.0f});
    return MakeCar();
  }
};

TEST_F(KitSurfaceTest, PenaltyAndMarksByMaterialName) {
  struct Case {
    const char* material;
    bool penalty, marks;
  };
  for (const Case c :
       {Case{"Asphalt", false, true}, Case{"Grass", true, false},
        Case{"Grass (Instance)", true, false}, Case{"Asphalt (Instance)", false, true}}) {
    RestartEngine();
    RestartTest();
    Car_Controller* car = CarOn(c.material);
    Seconds(0.1f);
    EXPECT_EQ(car->onPenaltySurface, c.penalty) << c.material;
    EXPECT_EQ(car->OnPenaltySurface(), c.penalty) << c.material;
    for (const auto& w : car->wheelsComponent)
      EXPECT_EQ(w.Get()->useSkidmarks, c.marks) << c.material;
  }
}

TEST_F(KitSurfaceTest, AnUnknownMaterialKeepsTheLastSurface) {
  vehicle_test::FlatGround(scene(), "Grass", {0.0f, 0.0f, 0.0f}, {60.0f, 1.0f, 60.0f});
  vehicle_test::FlatGround(scene(), "Mud", {0.0f, 0.0f, 230.0f}, {60.0f, 1.0f, 400.0f});
  Car_Controller* car = MakeCar();
  ASSERT_TRUE(car->onPenaltySurface);
  Pedals(car, 1.0f, 0.0f);
  Seconds(10.0f);
  ASSERT_GT(car->transform()->position().z, 40.0f) << "on the mud";
  EXPECT_EQ(car->wheelsComponent[3].Get()->currentPhysicMaterial, "Mud");
  EXPECT_TRUE(car->onPenaltySurface);
}

TEST_F(KitSurfaceTest, OffRoadAtSpeedSkidsWithoutMarksAndTheRoadLaysMarksWhenSliding) {
  engine::Renderer::visualsWithoutRenderer = true;
  Car_Controller* car = CarOn("Grass");
  Pedals(car, 1.0f, 0.0f);
  Seconds(3.0f);
  for (const auto& w : car->wheelsComponent) EXPECT_TRUE(w.Get()->shouldEmit);
  EXPECT_TRUE(engine::FindObjectOfType<engine::SkidMarks>()->segments().empty());

  RestartEngine();
  RestartTest();
  engine::Renderer::visualsWithoutRenderer = true;
  car = CarOn("Asphalt");
  Pedals(car, 1.0f, 0.0f);
  Seconds(4.0f);
  // A hard turn at speed slides the rear: the slide flag and the marks.
  bool slid = false;
  Seconds(2.0f, [&] {
    Pedals(car, 1.0f, 0.0f, 1.0f);
    slid = slid || car->SlideFlag();
  });
  engine::Renderer::visualsWithoutRenderer = false;
  EXPECT_TRUE(slid);
  EXPECT_FALSE(engine::FindObjectOfType<engine::SkidMarks>()->segments().empty());
}

}  // namespace
