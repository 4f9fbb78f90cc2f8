// A whole race's sound, heard through the loopback mixer: the countdown
// beeps at the moments the race counts down, the music from its moment on.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_capture.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/prefs/player_prefs.h"
#include "race/sound/sound_manager.h"
#include "tests/race/core/race_fixture.h"

using namespace engine;

namespace {

class RaceSoundTest : public RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    AudioListener::volume = 1.0f;
    AudioListener::pause = false;
    ASSERT_EQ(AudioSystem::Instance().Open(AudioOutput::Loopback, 44100), AudioOutput::Loopback);
    capture = std::make_unique<AudioCapture>();
  }
  void TearDown() override {
    capture.reset();
    RaceFixture::TearDown();
    AudioListener::volume = 1.0f;
  }

  // The race scene with a sound manager holding the game's own clips.
  void LoadRaceWithSound(MusicStart start, RaceType type = RaceType::Circuit) {
    LoadRace([start, type](RaceManager& r) {
      r.raceType = type;
      GameObject* go = GameObject::Create("SoundManager", *r.gameObject()->scene());
      auto* sound = go->AddComponent<SoundManager>();
      sound->UseBuiltInSounds();
      sound->musicStart = start;
    });
  }

  // The loudness of the loop frame in which game time `t` falls.
  float LevelAt(double t) const {
    const auto levels = capture->PerLoopFrame();
    const size_t frame = static_cast<size_t>(t / 0.02);
    return frame < levels.size() ? levels[frame].rms : 0.0f;
  }

  std::unique_ptr<AudioCapture> capture;
};

TEST_F(RaceSoundTest, TheCountdownIsHeardAtItsNumbersAndTheMusicFromTheStart) {
  LoadRaceWithSound(MusicStart::AfterCountdown);
  RunSeconds(16.0f);
  ASSERT_TRUE(race().raceStarted);

  const double beeps[] = {events.TimeOf("sound Countdown3"), events.TimeOf("sound Countdown2"),
                          events.TimeOf("sound Countdown1")};
  const double go = events.TimeOf("sound StartRace");
  ASSERT_GT(beeps[0], 0.0);
  ASSERT_GT(go, beeps[2]);
  // Silence until the first number; each beep sounds in the frame of its
  // number and has faded a second later.
  for (double t = 0.0; t < beeps[0] - 0.03; t += 0.02) ASSERT_LT(LevelAt(t), 1e-4f) << "at " << t;
  for (double b : beeps) {
    EXPECT_GT(LevelAt(b), 0.05f) << "beep at " << b;
    EXPECT_LT(LevelAt(b - 0.05), 1e-4f) << "before the beep at " << b;
    EXPECT_LT(LevelAt(b + 1.0), 1e-4f) << "after the beep at " << b;
  }
  // The start sound and the music come in together and the music goes on.
  EXPECT_GT(LevelAt(go), 0.05f);
  EXPECT_LT(LevelAt(go - 0.05), 1e-4f);
  for (double t = go + 1.0; t < 15.9; t += 0.5) EXPECT_GT(LevelAt(t), 0.005f) << "music at " << t;
  ASSERT_TRUE(SoundManager::instance);
  EXPECT_TRUE(SoundManager::instance->bgmAudio);
}

TEST_F(RaceSoundTest, PausingTheRaceSilencesItAndResumingBringsBackTheStoredVolume) {
  PlayerPrefs::SetFloat("MasterVolume", 0.5f);
  LoadRaceWithSound(MusicStart::Immediate);
  RunSeconds(1.0f);
  EXPECT_FLOAT_EQ(AudioListener::volume, 0.5f);
  const size_t before = capture->frames();
  RunSeconds(16.0f);
  ASSERT_EQ(race().raceState, RaceState::Racing);
  EXPECT_GT(capture->Level(before, capture->frames()).rms, 0.005f);

  race().PauseRace();
  EXPECT_EQ(AudioListener::volume, 0.0f);
  const size_t paused = capture->frames();
  RunSeconds(2.0f);
  EXPECT_LT(capture->Level(paused + 882, capture->frames()).peak, 1e-4f);
  EXPECT_TRUE(SoundManager::instance->bgmAudio->isPlaying()) << "the music runs on, silently";
  race().PauseRace();
  EXPECT_FLOAT_EQ(AudioListener::volume, 0.5f);
  const size_t resumed = capture->frames();
  RunSeconds(1.0f);
  EXPECT_GT(capture->Level(resumed + 882, capture->frames()).rms, 0.002f);
}

TEST_F(RaceSoundTest, InATimeTrialMusicMeantForBeforeTheCountdownStartsWithTheTimedRun) {
  LoadRaceWithSound(MusicStart::BeforeCountdown, RaceType::TimeTrial);
  RunSeconds(16.0f);  // no countdown in a time trial
  ASSERT_TRUE(SoundManager::instance);
  EXPECT_EQ(SoundManager::instance->musicStart, MusicStart::AfterCountdown);
  EXPECT_FALSE(SoundManager::instance->bgmAudio);
  EXPECT_LT(capture->Level(0, capture->frames()).peak, 1e-4f);
  // What the time-trial start does when the player crosses its point.
  race().StartRace();
  EXPECT_TRUE(SoundManager::instance->bgmAudio);
  const size_t begin = capture->frames();
  RunSeconds(1.0f);
  EXPECT_GT(capture->Level(begin, capture->frames()).rms, 0.005f);
}

}  // namespace
