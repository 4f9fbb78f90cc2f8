// The window's command-line flags, and that nothing of the renderer exists
// headless.
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/game_object.h"
#include "render_fixture.h"

using namespace engine;

// Runs the argument parser over plain string vectors and checks both things it changes: the
// options it fills in, and the vector itself, from which it takes the flags it knows so that the
// rest can be handed on. Input it refuses must return false and leave an error naming the flag.
// The last test needs a scene instead: the RenderTest fixture runs ten frames with a camera and a
// mesh, and no Renderer instance may appear.
TEST(WindowArgumentsTest, ScreenshotFlagsAreTakenOutAndTheRestStays) {
  std::vector<std::string> args{"race", "--screenshot", "out.png",   "--frames",
                                "30",   "--seed",       "4",         "--width",
                                "800",  "--no-vsync",   "--quality", "3"};
  WindowOptions o;
  std::string error;
  ASSERT_TRUE(ParseWindowArguments(args, o, error)) << error;
  EXPECT_EQ(args, (std::vector<std::string>{"race", "--seed", "4"}));
  EXPECT_EQ(o.screenshotPath, "out.png");
  // --frames has two readings. Next to --screenshot its 30 is the frame to capture and maxFrames
  // stays 0; alone, as in the second half, its 100 goes to maxFrames.
  EXPECT_EQ(o.screenshotFrame, 30u);
  EXPECT_EQ(o.maxFrames, 0u);
  EXPECT_EQ(o.width, 800);
  EXPECT_FALSE(o.vsync);
  EXPECT_EQ(o.quality, 3);

  std::vector<std::string> plain{"--frames", "100"};
  WindowOptions p;
  ASSERT_TRUE(ParseWindowArguments(plain, p, error));
  EXPECT_EQ(p.maxFrames, 100u) << "without a screenshot, --frames stops the run";
}

TEST(WindowArgumentsTest, MalformedValuesAreRefusedWithTheFlagNamed) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  const Case cases[] = {
      {{"--frames", "0"}, "--frames"},        {{"--frames", "ten"}, "--frames"},
      {{"--width", "20"}, "--width"},         {{"--screenshot"}, "--screenshot"},
      {{"--msaa", "99"}, "--msaa"},           {{"--frame-time", "-1"}, "--frame-time"},
      {{"--screenshot", ""}, "--screenshot"}, {{"--quality", "4"}, "--quality"},
      {{"--quality", "-1"}, "--quality"}};
  for (const Case& c : cases) {
    // The parser edits the vector it is given, so each const case is copied first.
    std::vector<std::string> args = c.args;
    WindowOptions o;
    std::string error;
    EXPECT_FALSE(ParseWindowArguments(args, o, error));
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

TEST_F(RenderTest, HeadlessScenesWithCamerasAndMeshesRunWithoutARenderer) {
  GameObject* cam = GameObject::Create("Camera");
  cam->AddComponent<Camera>();
  GameObject* box = GameObject::Create("Box");
  box->AddComponent<MeshFilter>()->mesh = Primitives::Box({1, 1, 1});
  box->AddComponent<MeshRenderer>();
  Frames(10);
  EXPECT_EQ(Renderer::Instance(), nullptr);
}
