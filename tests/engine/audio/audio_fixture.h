#pragma once
// A fresh engine with the loopback mixer for each test: an empty running
// scene "Test", global volume 1, not paused, and helpers to make tones and
// measure what was mixed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_capture.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "engine/time/time.h"
#include "tests/support/engine_test.h"

namespace audio_test {

inline constexpr int kRate = 44100;
inline constexpr float kFrame = 0.02f;  // one loop frame: 882 sample frames

// A sine tone at full scale.
inline engine::ClipPtr Tone(float hz, float seconds, const std::string& name = "tone") {
  std::vector<float> s(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = std::sin(2.0f * 3.14159265f * hz * static_cast<float>(i) / kRate);
  return engine::AudioClip::FromFloat(name, s, kRate);
}

class AudioTest : public EngineTest {
 protected:
  void SetUp() override {
    engine::SceneManager::RegisterScene("Test", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow("Test");
    ASSERT_EQ(engine::AudioSystem::Instance().Open(engine::AudioOutput::Loopback, kRate),
              engine::AudioOutput::Loopback);
    capture = std::make_unique<engine::AudioCapture>();
  }
  void TearDown() override { capture.reset(); }

  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) engine::FrameLoop::Frame(dt);
  }

  // A source on a new object at `position`, with `clip` set, not playing.
  engine::AudioSource* MakeSource(const engine::ClipPtr& clip, engine::Vector3 position = {0, 0, 0},
                                  const std::string& name = "Source") {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* source = go->AddComponent<engine::AudioSource>();
    source->clip = clip;
    return source;
  }

  // Level of the frames captured from now on over `n` loop frames.
  engine::AudioLevel LevelOver(int n, int channel = -1) {
    const size_t begin = capture->frames();
    Frames(n);
    return capture->Level(begin, capture->frames(), channel);
  }

  std::unique_ptr<engine::AudioCapture> capture;
};

}  // namespace audio_test
