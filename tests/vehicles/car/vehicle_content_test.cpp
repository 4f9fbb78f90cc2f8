// The shipped vehicle settings and ground materials, and the loaders'
// handling of broken content.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "tests/support/engine_test.h"
#include "vehicles/car/car_builder.h"
#include "vehicles/car/vexa_ground_materials.h"
#include "vehicles/car/vexa_settings.h"

namespace {

// A piece of JSON to load and a part of the error text it must produce.
struct Case {
  const char* text;
  const char* message;
};

class VehicleContentTest : public EngineTest {
 protected:
};

TEST_F(VehicleContentTest, ShippedSettingsAndGroundMaterialsLoadWithoutComplaint) {
  // Opened before the two Instance() calls, so that what they log while loading is counted.
  engine::LogCapture log;
  const Vexa_Settings& s = Vexa_Settings::Instance();
  const Vexa_GroundMaterials& g = Vexa_GroundMaterials::Instance();
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0);
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 0);
  EXPECT_FLOAT_EQ(s.fixedTimeStep, 0.02f);
  EXPECT_EQ(s.controllerType, ControllerType::Keyboard);
  // Must stop the test on failure, since the next line reads through the optional.
  ASSERT_TRUE(s.contactParticles.has_value());
  EXPECT_GT(s.contactParticles->burst, 0);

  // Also guards the access to entry 0 below.
  ASSERT_GE(g.frictions.size(), 5u);
  EXPECT_EQ(g.frictions[0].groundMaterial, "Asphalt") << "entry 0 is the default surface";
  bool grass = false;
  // These four must be present under their exact names. Grass is looked up below by a part of the
  // name, so a longer name containing it is enough.
  for (const std::string name : {"Asphalt", "Kerb", "Sand", "Gravel"}) {
    bool found = false;
    for (const GroundFriction& f : g.frictions) found |= f.groundMaterial == name;
    EXPECT_TRUE(found) << name;
  }
  for (const GroundFriction& f : g.frictions) {
    grass |= f.groundMaterial.find("Grass") != std::string::npos;
    EXPECT_FALSE(f.groundSound.empty()) << f.groundMaterial;
    EXPECT_GT(f.damp, 0.0f) << f.groundMaterial;
  }
  EXPECT_TRUE(grass);
}

TEST_F(VehicleContentTest, BrokenContentIsReportedWithTheFileAndKey) {
  // One row for each kind of mistake: an unknown enum name, a wrong type, a number out of range, a
  // misspelt key, a colour with too few parts, and JSON that breaks off. The messages name the
  // file and then the path of the key.
  const Case settings[] = {
      {"{\"behaviorType\": \"Rally\"}", "vexa_settings.json: behaviorType: unknown name \"Rally\""},
      {"{\"fixedTimeStep\": \"fast\"}", "vexa_settings.json: fixedTimeStep: expected a number"},
      {"{\"fixedTimeStep\": 0}", "vexa_settings.json: fixedTimeStep: 0 is outside 0.001 .. 0.1"},
      {"{\"maxAngularVelocty\": 6}", "vexa_settings.json: maxAngularVelocty: unknown key"},
      {"{\"contactParticles\": {\"startColor\": [1, 0]}}",
       "vexa_settings.json: contactParticles.startColor:"},
      {"{", "vexa_settings.json: not valid JSON"},
  };
  for (const Case& c : settings) {
    // A new record for each row, so nothing carries over from the one before.
    Vexa_Settings out;
    const LoadStatus status = LoadVexaSettings(c.text, "vexa_settings.json", out);
    EXPECT_FALSE(status.ok()) << c.text;
    // Only a part is compared, so an expected text may end before details such as the allowed
    // range.
    EXPECT_NE(status.message().find(c.message), std::string::npos) << status.message();
  }
  // An empty list is an error because entry 0 serves as the default surface. Errors inside the
  // list carry the index, as in frictions[0].damp.
  const Case tables[] = {
      {"{\"frictions\": []}", "ground.json: frictions: no ground materials"},
      {"{\"frictions\": [{\"groundMaterial\": \"Ice\", \"damp\": -1}]}",
       "ground.json: frictions[0].damp: -1 is outside"},
      {"{\"frictions\": [{\"groundMaterial\": \"Ice\", \"grip\": 1}]}",
       "ground.json: frictions[0].grip: unknown key"},
  };
  for (const Case& c : tables) {
    Vexa_GroundMaterials out;
    const LoadStatus status = LoadGroundMaterials(c.text, "ground.json", out);
    EXPECT_FALSE(status.ok()) << c.text;
    EXPECT_NE(status.message().find(c.message), std::string::npos) << status.message();
  }
}

TEST_F(VehicleContentTest, SurfaceLookupTakesTheLastMatchAndFallsBackToTheDefault) {
  Vexa_GroundMaterials table;
  // Grass is listed twice, at 1 and 2, and the lookup must return 2. No material, or a name that
  // is not in the table, gives 0.
  table.frictions = {{"Asphalt"}, {"Grass", 0.5f}, {"Grass", 0.4f}};
  EXPECT_EQ(table.SurfaceIndex(nullptr), 0);
  EXPECT_EQ(table.SurfaceIndex(engine::PhysicMaterial::Get("Grass").get()), 2);
  EXPECT_EQ(table.SurfaceIndex(engine::PhysicMaterial::Get("Ice").get()), 0);
  // Index 3 is out of range in an empty table, and the call must still return a usable surface.
  EXPECT_EQ(Vexa_GroundMaterials{}.Surface(3).forwardStiffness, 1.0f)
      << "empty table: neutral surface";
}

TEST_F(VehicleContentTest, ABlueprintOverridesOnlyWhatItNames) {
  // Gives some keys in each section and leaves the others out, so the checks below cover both
  // values read from the text and defaults that stay.
  const std::string text = R"({
    "name": "Test Coupe",
    "tuning": {"maxspeed": 180, "_wheelTypeChoise": "AWD", "totalGears": 5, "useNOS": true,
               "damageFilter": ["Default", "Vehicle"],
               "engineTorqueCurve": [[[0, 1], [100, 0.5]]]},
    "body": {"mass": 1100, "size": [1.7, 0.5, 4.0]},
    "wheels": {"radius": 0.32, "forwardFriction": {"stiffness": 1.1}, "startSlipValue": 0.3}
  })";
  VexaCarBlueprint bp;
  const LoadStatus status = LoadCarBlueprint(text, "coupe.json", bp);
  ASSERT_TRUE(status.ok()) << status.message();
  EXPECT_EQ(bp.name, "Test Coupe");
  EXPECT_FLOAT_EQ(bp.tuning.maxspeed, 180.0f);
  EXPECT_EQ(bp.tuning._wheelTypeChoise, WheelType::AWD);
  EXPECT_EQ(bp.tuning.totalGears, 5);
  EXPECT_TRUE(bp.tuning.useNOS);
  EXPECT_FLOAT_EQ(bp.tuning.engineTorque, 2000.0f) << "silent keys keep the defaults";
  // The layer names become one mask with a bit for each layer.
  EXPECT_EQ(bp.tuning.damageFilter, engine::Layers::Mask(engine::Layers::Default) |
                                        engine::Layers::Mask(engine::Layers::Vehicle));
  // The list is taken as written: one curve, even though the car has five gears.
  ASSERT_EQ(bp.tuning.engineTorqueCurve.size(), 1u);
  // Half way between 1 at speed 0 and 0.5 at speed 100.
  EXPECT_FLOAT_EQ(bp.tuning.engineTorqueCurve[0].Evaluate(50.0f), 0.75f);
  EXPECT_FLOAT_EQ(bp.body.mass, 1100.0f);
  EXPECT_FLOAT_EQ(bp.body.size.z, 4.0f);
  EXPECT_FLOAT_EQ(bp.wheels.radius, 0.32f);
  EXPECT_FLOAT_EQ(bp.wheels.forwardFriction.stiffness, 1.1f);
  // Naming only the stiffness must not reset the rest of the friction curve, so the default slip
  // stays.
  EXPECT_FLOAT_EQ(bp.wheels.forwardFriction.extremumSlip, 0.4f);
  // Written next to the radius in the text, but stored in the wheel's own tuning record.
  EXPECT_FLOAT_EQ(bp.wheels.tuning.startSlipValue, 0.3f);

  // Key names are case sensitive, so maxSpeed is refused where maxspeed is accepted. A mass of
  // zero is refused as well, since the allowed range starts at 10.
  const Case bad[] = {
      {R"({"tuning": {"maxSpeed": 200}})", "coupe.json: tuning.maxSpeed: unknown key"},
      {R"({"tuning": {"damageFilter": ["Nowhere"]}})",
       "coupe.json: tuning.damageFilter: unknown layer \"Nowhere\""},
      {R"({"body": {"mass": 0}})", "coupe.json: body.mass: 0 is outside 10 .. 50000"},
      {R"({"wheels": {"radius": -1}})", "coupe.json: wheels.radius: -1 is outside"},
      {R"({"wheels": {"forwardFriction": {"grip": 2}}})",
       "coupe.json: wheels.forwardFriction.grip: unknown key"},
  };
  for (const Case& c : bad) {
    VexaCarBlueprint out;
    const LoadStatus s = LoadCarBlueprint(c.text, "coupe.json", out);
    EXPECT_FALSE(s.ok()) << c.text;
    EXPECT_NE(s.message().find(c.message), std::string::npos) << s.message();
    EXPECT_EQ(out.name, "Vexa Car") << "a failed load leaves the record alone";
  }
}

}  // namespace
