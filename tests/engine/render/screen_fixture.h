#pragma once
// A real window for picture tests: a 320 × 240 window (software rendering
// under a virtual X server in CI), a fresh engine with an empty scene, and
// helpers to read the picture. Skips when there is no display at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "tests/support/engine_test.h"
#include "tests/support/picture_window.h"

class ScreenTest : public EngineTest {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

  void SetUp() override {
    if (!engine::DisplayAvailable()) GTEST_SKIP() << "no display: run under xvfb-run";
    engine::SceneManager::RegisterScene("Screen", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow("Screen");
    std::string error;
    window_ = engine::GameWindow::Open(PictureWindowOptions(kWidth, kHeight), &error);
    ASSERT_NE(window_, nullptr) << error;
  }
  void TearDown() override { window_.reset(); }

  engine::Bitmap Capture() { return window_->renderer().Capture(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::FrameLoop::Frame(1.0f / 60.0f);
  }

  // A camera at `position` looking at the origin.
  engine::Camera* AddCamera(const engine::Vector3& position = {0, 0, -10}) {
    auto* go = engine::GameObject::Create("Camera");
    go->transform()->SetPosition(position);
    go->transform()->LookAt(engine::Vector3(0.0f));
    auto* cam = go->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    return cam;
  }

  engine::MeshRenderer* AddMesh(const char* name, engine::MeshPtr mesh, engine::Color color,
                                const engine::Vector3& position = {0, 0, 0}) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->AddComponent<engine::MeshFilter>()->mesh = std::move(mesh);
    return go->AddComponent<engine::MeshRenderer>(engine::MakeMaterial(color));
  }

  std::unique_ptr<engine::GameWindow> window_;
};

// Mean colour of a rectangle of the picture (x, y from the top-left).
inline engine::Color MeanColor(const engine::Bitmap& img, int x0, int y0, int x1, int y1) {
  double r = 0, g = 0, b = 0;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const engine::Color c = img.GetPixel(x, y);
      r += c.r;
      g += c.g;
      b += c.b;
      ++n;
    }
  if (n == 0) return engine::Color::Black();
  return {static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n), 1.0f};
}

// Pixels of a rectangle whose brightest channel exceeds `threshold`.
inline int CountBright(const engine::Bitmap& img, int x0, int y0, int x1, int y1,
                       float threshold = 0.5f) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const engine::Color c = img.GetPixel(x, y);
      if (std::max({c.r, c.g, c.b}) > threshold) ++n;
    }
  return n;
}

// With RACER_TEST_PICTURES=DIR set, pictures are kept there for a look.
inline void KeepPicture(const engine::Bitmap& img, const std::string& name) {
  if (const char* dir = std::getenv("RACER_TEST_PICTURES"))
    img.SavePng(std::string(dir) + "/" + name + ".png");
}
