// What a source plays, when and how loud, through the loopback mixer.
#include <algorithm>
#include <utility>

#include "audio_fixture.h"
#include "engine/audio/clip_library.h"
#include "engine/core/log.h"

using namespace engine;
using namespace audio_test;

namespace {

// Plays its target in the Update of one given frame.
class PlayOnFrame : public Behaviour {
  ENGINE_COMPONENT(PlayOnFrame)
 public:
  // Compared for equality with the absolute frame count, so a frame already past never triggers.
  uint64_t frame = 0;
  // A Ref becomes empty once its object is destroyed; Update then does nothing.
  Ref<AudioSource> target;
  void Update() override {
    if (Time::frameCount == frame)
      if (AudioSource* s = target.Get()) s->Play();
  }
};

// Not exactly zero, to leave room for rounding in the mix: 1e-4 is 80 dB below a full-scale peak
// of 1.
constexpr float kSilence = 1e-4f;

TEST_F(AudioTest, SoundStartsInTheFramePlayIsCalledAndEndsWithStop) {
  AudioSource* source = MakeSource(Tone(441.0f, 2.0f));
  auto* trigger = GameObject::Create("Trigger")->AddComponent<PlayOnFrame>();
  trigger->target = source;
  trigger->frame = Time::frameCount + 6;  // the sixth frame from now
  Frames(10);
  source->Stop();
  Frames(3);

  const auto levels = capture->PerLoopFrame();
  ASSERT_EQ(levels.size(), 13u);
  for (size_t i = 0; i < 5; ++i) EXPECT_LT(levels[i].peak, kSilence) << "frame " << i;
  // Index 5 is the sixth frame, the one whose Update calls Play, so this holds only if the mix
  // runs after the Updates. A full-scale sine has an RMS of about 0.707, which leaves 0.3 well
  // clear of a soft start.
  for (size_t i = 5; i < 10; ++i) EXPECT_GT(levels[i].rms, 0.3f) << "frame " << i;
  for (size_t i = 10; i < 13; ++i) EXPECT_LT(levels[i].peak, kSilence) << "frame " << i;
  // Each loop frame mixes exactly its real time.
  EXPECT_EQ(capture->frames(), 13u * 882u);
}

TEST_F(AudioTest, RenderLevelsMeasuresWindowsOfTheMixNow) {
  AudioSource* source = MakeSource(Tone(441.0f, 0.05f));  // five windows of 441 frames
  source->Play();
  // Mixes 4410 sample frames at once, without running the frame loop, and returns one level per
  // 441 of them: ten windows.
  const std::vector<AudioLevel> levels = RenderLevels(4410, 441);
  ASSERT_EQ(levels.size(), 10u);
  for (size_t i = 0; i < 5; ++i) EXPECT_GT(levels[i].rms, 0.3f) << i;
  for (size_t i = 5; i < 10; ++i) EXPECT_LT(levels[i].peak, kSilence) << i;
  EXPECT_FALSE(source->isPlaying()) << "the rendered time counts";
  EXPECT_EQ(capture->Windows(441).size(), 10u) << "captures see it too";
  // The null output mixes nothing, so there are no windows to measure and the result is empty.
  ASSERT_EQ(AudioSystem::Instance().Open(AudioOutput::Null), AudioOutput::Null);
  EXPECT_TRUE(RenderLevels(4410, 441).empty());
}

TEST_F(AudioTest, VolumeScalesTheLevel) {
  AudioSource* source = MakeSource(Tone(441.0f, 1.0f));
  source->loop = true;
  source->Play();
  // Keeps the start of the sound out of the reference level.
  Frames(1);
  const float reference = LevelOver(5).rms;
  ASSERT_GT(reference, 0.3f);
  // Full volume comes last, right after zero, which also shows that a source comes back after
  // falling silent.
  for (float volume : {0.5f, 0.25f, 0.1f, 0.0f, 1.0f}) {
    source->volume = volume;
    Frames(1);  // the mixer ramps gain changes over a few samples
    EXPECT_NEAR(LevelOver(5).rms / reference, volume, 0.01f) << "volume " << volume;
  }
  // Out of range values are clamped, not amplified or inverted.
  source->volume = 4.0f;
  Frames(1);
  EXPECT_NEAR(LevelOver(5).rms / reference, 1.0f, 0.01f);
  // Muting silences the output but does not stop the source, as the isPlaying check shows.
  source->mute = true;
  Frames(1);
  EXPECT_LT(LevelOver(5).peak, kSilence);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, PitchScalesTheFrequencyOfATone) {
  AudioSource* source = MakeSource(Tone(441.0f, 1.0f));
  source->loop = true;
  source->Play();
  for (float pitch : {0.5f, 1.0f, 1.5f, 2.0f}) {
    source->pitch = pitch;
    // Lets the new pitch take hold before the counted stretch begins.
    Frames(1);
    const size_t begin = capture->frames();
    Frames(10);  // 0.2 s
    const int crossings = capture->ZeroCrossings(begin, capture->frames());
    // A sine changes sign twice per cycle: at pitch 1.5 that is 2 * 441 * 1.5 * 0.2, about 265
    // crossings. The tolerance of 4 covers partial cycles at the ends of the stretch and at the
    // loop seam.
    EXPECT_NEAR(crossings, 2.0f * 441.0f * pitch * 0.2f, 4.0f) << "pitch " << pitch;
  }
}

TEST_F(AudioTest, RisingPitchEveryFrameRaisesAnEngineLayer) {
  // The way a vehicle drives its engine sound: pitch set every frame.
  AudioSource* source = MakeSource(ClipLibrary::Get("engine_medium"));
  source->loop = true;
  source->spatialBlend = 1.0f;
  source->minDistance = 3.0f;
  source->Play();
  std::vector<int> crossings;
  for (int f = 0; f < 20; ++f) {
    source->pitch = 0.75f + 0.05f * static_cast<float>(f);  // 0.75 .. 1.7
    const size_t begin = capture->frames();
    Frames(1);
    crossings.push_back(capture->ZeroCrossings(begin, capture->frames()));
  }
  // One frame holds few crossings, so the first five and the last five are summed. The pitches
  // alone give 1.6 / 0.85, a ratio of about 1.9, so the limit of 1.5 leaves room for a clip that
  // is no pure tone.
  int low = 0, high = 0;
  for (int i = 0; i < 5; ++i) {
    low += crossings[static_cast<size_t>(i)];
    high += crossings[static_cast<size_t>(15 + i)];
  }
  // Pitch 0.85 on average against 1.6: the rate of sign changes follows.
  EXPECT_GT(static_cast<float>(high), 1.5f * static_cast<float>(low));
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, ListenerVolumeScalesEverything) {
  AudioSource* a = MakeSource(Tone(441.0f, 1.0f));
  a->loop = true;
  a->Play();
  Frames(1);
  const float reference = LevelOver(5).rms;
  // A static value that scales the whole mix: no listener object exists here, and the source's own
  // volume stays as it was.
  AudioListener::volume = 0.5f;
  Frames(1);
  EXPECT_NEAR(LevelOver(5).rms / reference, 0.5f, 0.01f);
  AudioListener::volume = 0.0f;
  Frames(1);
  EXPECT_LT(LevelOver(5).peak, kSilence);
  EXPECT_TRUE(a->isPlaying());
}

TEST_F(AudioTest, ListenerPauseHoldsSourcesWhereTheyAre) {
  // 0.5 s clip: 0.2 s heard, 1 s paused, then the remaining 0.3 s.
  AudioSource* source = MakeSource(Tone(441.0f, 0.5f));
  source->Play();
  Frames(10);
  EXPECT_NEAR(source->time(), 0.2f, 0.001f);
  AudioListener::pause = true;
  // LevelOver runs the 50 frames itself, so this line is both the second of pause and its
  // measurement.
  const AudioLevel paused = LevelOver(50);
  EXPECT_LT(paused.peak, kSilence);
  EXPECT_TRUE(source->isPlaying()) << "a paused clip has not ended";
  EXPECT_FALSE(source->isPaused()) << "only Pause() pauses the source itself";
  EXPECT_NEAR(source->time(), 0.2f, 0.001f);

  AudioListener::pause = false;
  EXPECT_GT(LevelOver(5).rms, 0.3f);
  // 0.2 s before the pause, 0.1 s in the level check and 0.18 s here make 0.48 s, just short of
  // the end. The two frames after that reach 0.52 s.
  Frames(9);
  EXPECT_TRUE(source->isPlaying());
  Frames(2);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PauseAndUnPauseResumeWhereTheyStopped) {
  AudioSource* source = MakeSource(Tone(441.0f, 1.0f));
  source->Play();
  Frames(5);
  // Unlike the listener's pause, this one makes isPlaying false; isPaused tells it apart from a
  // stopped source.
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  EXPECT_LT(LevelOver(10).peak, kSilence);
  EXPECT_NEAR(source->time(), 0.1f, 0.001f);
  source->UnPause();
  EXPECT_GT(LevelOver(5).rms, 0.3f);
  EXPECT_NEAR(source->time(), 0.2f, 0.001f);
}

// A clip ends on its own, a loop goes round, with sound or without.
class AudioEndTest : public AudioTest, public ::testing::WithParamInterface<AudioOutput> {};

TEST_P(AudioEndTest, ClipsEndAndLoopsGoRound) {
  // Replaces the loopback output opened by the fixture. Open returns the output it really got, so
  // a fallback would fail here instead of testing the wrong one.
  ASSERT_EQ(AudioSystem::Instance().Open(GetParam(), kRate), GetParam());
  AudioSource* once = MakeSource(Tone(441.0f, 0.1f), {0, 0, 0}, "Once");
  AudioSource* looped = MakeSource(Tone(441.0f, 0.1f), {0, 0, 0}, "Looped");
  looped->loop = true;
  once->Play();
  looped->Play();
  // Four frames are 0.08 s of a 0.1 s clip and six are 0.12 s. The checks avoid the fifth frame,
  // which would land right on the end.
  Frames(4);
  EXPECT_TRUE(once->isPlaying());
  Frames(2);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_EQ(once->time(), 0.0f);
  Frames(44);  // 1 s in all
  EXPECT_TRUE(looped->isPlaying());
  // Ten times round by now, yet time() stays within the clip instead of adding up. The one voice
  // left is the loop's.
  EXPECT_LT(looped->time(), 0.1f);
  EXPECT_EQ(AudioSystem::Instance().playingVoiceCount(), 1);
}

TEST_P(AudioEndTest, ListenerPauseHoldsTheClock) {
  ASSERT_EQ(AudioSystem::Instance().Open(GetParam(), kRate), GetParam());
  AudioSource* heard = MakeSource(Tone(441.0f, 0.5f), {0, 0, 0}, "Heard");
  AudioSource* silent = MakeSource(Tone(441.0f, 0.5f), {0, 0, 0}, "Silent");
  silent->volume = 0.0f;  // not mixed: runs on the clock alone
  heard->Play();
  silent->Play();
  Frames(10);
  AudioListener::pause = true;
  Frames(50);
  // One source is mixed and the other is not, so their positions could drift apart in a pause;
  // both have to stay at 0.2 s.
  for (AudioSource* s : {heard, silent}) {
    EXPECT_TRUE(s->isPlaying()) << s->name();
    EXPECT_NEAR(s->time(), 0.2f, 0.001f) << s->name();
  }
  AudioListener::pause = false;
  // 14 frames bring both to 0.48 s of 0.5 s; two more take them past the end.
  Frames(14);
  EXPECT_TRUE(heard->isPlaying());
  EXPECT_TRUE(silent->isPlaying());
  Frames(2);
  EXPECT_FALSE(heard->isPlaying());
  EXPECT_FALSE(silent->isPlaying());
}

TEST_P(AudioEndTest, AReplacedClipStopsAndOneShotsRunOut) {
  ASSERT_EQ(AudioSystem::Instance().Open(GetParam(), kRate), GetParam());
  AudioSource* source = MakeSource(Tone(441.0f, 1.0f), {30, 0, 0});
  source->spatialBlend = 1.0f;
  source->Play();
  Frames(2);
  source->clip = Tone(882.0f, 1.0f);
  // The voice count is read a frame after the change, which gives the system time to drop the old
  // voice.
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(AudioSystem::Instance().playingVoiceCount(), 0) << "the old clip's voice stopped";
  source->Play();
  // The one-shot gets a voice of its own beside the clip's, hence the count of 2. time() keeps
  // following the clip.
  source->PlayOneShot(Tone(441.0f, 0.1f));
  Frames(3);
  EXPECT_EQ(AudioSystem::Instance().playingVoiceCount(), 2);
  EXPECT_NEAR(source->time(), 0.06f, 0.001f);
  Frames(3);
  EXPECT_EQ(AudioSystem::Instance().playingVoiceCount(), 1) << "the one-shot ended after 0.1 s";
  EXPECT_TRUE(source->isPlaying());
}

// The same expectations run with and without mixing, so these tests look at states, times and
// voice counts and leave levels to the loopback tests.
INSTANTIATE_TEST_SUITE_P(Outputs, AudioEndTest,
                         ::testing::Values(AudioOutput::Loopback, AudioOutput::Null),
                         [](const auto& info) { return std::string(ToString(info.param)); });

TEST_F(AudioTest, AssigningAnotherClipStopsTheSource) {
  AudioSource* source = MakeSource(Tone(441.0f, 1.0f));
  source->Play();
  Frames(2);
  source->clip = Tone(882.0f, 1.0f);
  // Checked with no frame in between: the source reports the change at once.
  EXPECT_FALSE(source->isPlaying());
  EXPECT_LT(LevelOver(3).peak, kSilence);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_GT(LevelOver(3).rms, 0.3f);
}

TEST_F(AudioTest, OneShotsPlayOverTheSourceAndAdd) {
  const ClipPtr tone = Tone(441.0f, 0.5f);
  // With no clip of its own, whatever is heard must come from the one-shots.
  AudioSource* source = MakeSource(nullptr);
  source->PlayOneShot(tone);
  Frames(1);
  const float single = LevelOver(5).rms;
  EXPECT_GT(single, 0.3f);
  EXPECT_FALSE(source->isPlaying()) << "a one-shot is not the source's clip";
  Frames(20);  // past the end
  EXPECT_LT(LevelOver(2).peak, kSilence);
  EXPECT_EQ(AudioSystem::Instance().playingVoiceCount(), 0);

  // Two at once in phase: twice the amplitude; a scale of 0.5 halves one.
  source->PlayOneShot(tone);
  // Both start between the same two frames, so their waves line up and the amplitudes add.
  source->PlayOneShot(tone);
  Frames(1);
  EXPECT_NEAR(LevelOver(5).rms / single, 2.0f, 0.03f);
  // The one-shots still have most of their 0.5 s to run, so the silence shows that Stop ends them
  // as well as the source's own clip.
  source->Stop();
  Frames(1);
  EXPECT_LT(LevelOver(2).peak, kSilence);
  source->PlayOneShot(tone, 0.5f);
  Frames(1);
  EXPECT_NEAR(LevelOver(5).rms / single, 0.5f, 0.01f);
}

TEST_F(AudioTest, PositionalSourcesPanAndFadeWithDistance) {
  GameObject* ears = GameObject::Create("Ears");
  ears->AddComponent<AudioListener>();
  AudioSource* source = MakeSource(Tone(441.0f, 1.0f), {5.0f, 0.0f, 0.0f});
  source->loop = true;
  source->spatialBlend = 1.0f;
  // Equal to the source's distance, so the first two checks hear panning without any loss to
  // distance. Moving to 10 later gives 5 / 10, the expected half.
  source->minDistance = 5.0f;
  source->Play();
  // Left and right levels over the next five frames.
  auto channels = [this] {
    // One frame for the new position or heading to reach the mix before the measured stretch
    // starts.
    Frames(1);
    const size_t begin = capture->frames();
    Frames(5);
    return std::make_pair(capture->Level(begin, capture->frames(), 0).rms,
                          capture->Level(begin, capture->frames(), 1).rms);
  };
  // X is right: the right channel carries it.
  const auto [left, right] = channels();
  EXPECT_GT(right, 2.0f * left);
  // Turned round (facing -Z), the same source is on the left.
  ears->transform()->SetEulerAngles({0.0f, 180.0f, 0.0f});
  const auto [turnedLeft, turnedRight] = channels();
  EXPECT_GT(turnedLeft, 2.0f * turnedRight);

  // Ahead at 5 m and at 10 m: minDistance / distance.
  ears->transform()->SetEulerAngles({0.0f, 0.0f, 0.0f});
  source->transform()->SetPosition({0.0f, 0.0f, 5.0f});
  Frames(1);
  const float near = LevelOver(5).rms;
  source->transform()->SetPosition({0.0f, 0.0f, 10.0f});
  Frames(1);
  EXPECT_NEAR(LevelOver(5).rms / near, 0.5f, 0.02f);
  // A 2D source ignores where it is.
  source->spatialBlend = 0.0f;
  source->transform()->SetPosition({0.0f, 0.0f, 200.0f});
  Frames(1);
  // With full spatial blend, 200 m would leave 5 / 200 of the level; here it has to match the
  // level at the listener.
  const float flat = LevelOver(5).rms;
  source->transform()->SetPosition({0.0f, 0.0f, 0.0f});
  Frames(1);
  EXPECT_NEAR(LevelOver(5).rms / flat, 1.0f, 0.01f);
}

TEST(AudioDistance, AttenuationFollowsMinOverDistanceAndHoldsBeyondMax) {
  struct Case {
    float distance, min, max, gain;
  };
  // Within the minimum distance the gain is 1, which also covers distance 0. Past the maximum it
  // stays at min / max: 1000 m with 1..500 gives 1 / 500 = 0.002.
  const Case cases[] = {
      {0.0f, 1.0f, 500.0f, 1.0f},      {1.0f, 1.0f, 500.0f, 1.0f}, {4.0f, 1.0f, 500.0f, 0.25f},
      {1000.0f, 1.0f, 500.0f, 0.002f}, {10.0f, 5.0f, 2.0f, 1.0f},  // crossed: max is min
      {20.0f, 5.0f, 2.0f, 1.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(DistanceAttenuation(c.distance, c.min, c.max), c.gain, 1e-6f)
        << c.distance << " m, " << c.min << ".." << c.max;
  // The blend mixes linearly between full level and the attenuated one: at 4 m the attenuation is
  // 0.25, and halfway from 1 to 0.25 is 0.625. A blend of 0 ignores distance.
  EXPECT_NEAR(SpatialGain(0.5f, 4.0f, 1.0f, 500.0f), 0.625f, 1e-6f);
  EXPECT_NEAR(SpatialGain(0.0f, 4.0f, 1.0f, 500.0f), 1.0f, 1e-6f);
}

TEST_F(AudioTest, DisablingStopsAndEnablingPlaysOnAwake) {
  AudioSource* source = MakeSource(Tone(441.0f, 2.0f));
  source->loop = true;
  source->Play();
  Frames(10);
  source->gameObject()->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_LT(LevelOver(3).peak, kSilence);
  {
    LogCapture log;
    // Playing on an inactive object is refused with one warning. The log capture sits in its own
    // scope so that it counts this call alone.
    source->Play();
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
  }
  EXPECT_FALSE(source->isPlaying());
  source->gameObject()->SetActive(true);  // playOnAwake: from the start again
  EXPECT_TRUE(source->isPlaying());
  EXPECT_GT(LevelOver(3).rms, 0.3f);
  // Three frames from zero; resuming at the old place would read 0.26 s.
  EXPECT_NEAR(source->time(), 0.06f, 0.001f);

  source->playOnAwake = false;
  // Switches the component alone, where the steps above switched its whole object. Without
  // playOnAwake, enabling starts nothing.
  source->SetEnabled(false);
  source->SetEnabled(true);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, SilentVoicesLeaveTheMixButKeepTheirPlace) {
  AudioSource* source = MakeSource(Tone(441.0f, 2.0f));
  source->Play();
  Frames(5);
  EXPECT_EQ(AudioSystem::Instance().mixedVoiceCount(), 1);
  source->volume = 0.0f;
  Frames(10);
  // At zero volume the voice drops out of the mixed count but stays in the playing count, and its
  // time keeps running: 5 + 10 frames make 0.3 s.
  EXPECT_EQ(AudioSystem::Instance().mixedVoiceCount(), 0);
  EXPECT_EQ(AudioSystem::Instance().playingVoiceCount(), 1);
  EXPECT_NEAR(source->time(), 0.3f, 0.001f);
  source->volume = 1.0f;
  Frames(1);
  EXPECT_EQ(AudioSystem::Instance().mixedVoiceCount(), 1);
  EXPECT_NEAR(source->time(), 0.32f, 0.001f) << "rejoined where it would be, not from the start";
}

TEST_F(AudioTest, ClipAtPointLivesForTheClipInGameTime) {
  const ClipPtr clip = Tone(441.0f, 0.2f);
  GameObject* go = AudioSource::PlayClipAtPoint(clip, {1.0f, 2.0f, 3.0f}, 0.5f);
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->name(), "One shot audio");
  EXPECT_EQ(go->transform()->position(), Vector3(1.0f, 2.0f, 3.0f));
  AudioSource* source = go->GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->spatialBlend, 1.0f);
  EXPECT_EQ(source->volume, 0.5f);
  EXPECT_TRUE(source->isPlaying());
  // The object is destroyed later in this test, and the Ref can still be asked about it when the
  // raw pointers no longer may be used.
  Ref<GameObject> ref(go);

  Time::timeScale = 0.0f;  // paused game: it lingers, silent once done
  // Sound runs on real time, so 0.4 s outlasts the 0.2 s clip, while the object's lifetime counts
  // game time and stands still.
  Frames(20);
  EXPECT_TRUE(ref);
  EXPECT_FALSE(ref->GetComponent<AudioSource>()->isPlaying());
  Time::timeScale = 1.0f;
  // 11 frames are 0.22 s of game time, just over the clip's length, so the object is gone.
  Frames(11);
  EXPECT_FALSE(ref);
  EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, {0, 0, 0}), nullptr);
}

TEST_F(AudioTest, ManyLoopingSourcesFollowTheirPitchEveryFrame) {
  // Eight vehicles with eight looping layers each, 3D, cross-faded and
  // re-pitched every frame.
  const std::vector<std::string> layers = {
      "engine_idle",    "engine_low",        "engine_medium",   "engine_high",
      "engine_low_off", "engine_medium_off", "engine_high_off", "wind"};
  GameObject::Create("Ears")->AddComponent<AudioListener>();
  std::vector<AudioSource*> sources;
  for (int car = 0; car < 8; ++car)
    for (const std::string& layer : layers) {
      AudioSource* s =
          MakeSource(ClipLibrary::Get(layer), {static_cast<float>(car) * 4.0f, 0.0f, 10.0f});
      s->loop = true;
      s->spatialBlend = 1.0f;
      s->minDistance = 3.0f;
      s->Play();
      sources.push_back(s);
    }
  LogCapture log;
  for (int f = 0; f < 50; ++f) {
    for (size_t i = 0; i < sources.size(); ++i) {
      // Offsets each source by its index, so they are spread over the range at any moment: rpm
      // runs from 0 to 0.98 and pitch from 0.75 to 1.73.
      const float rpm = static_cast<float>((f + static_cast<int>(i)) % 50) / 50.0f;
      sources[i]->pitch = 0.75f + rpm;
      // Half the layers silent at any time, as a cross-fade leaves them.
      sources[i]->volume = (i + static_cast<size_t>(f)) % 2 == 0 ? rpm : 0.0f;
    }
    Frames(1);
  }
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
  for (AudioSource* s : sources) EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(AudioSystem::Instance().playingVoiceCount(), 64);
  // 64 sources with every other one at volume 0 leave at most 32 to mix, fewer when one of those
  // is at rpm 0. All 64 still count as playing.
  EXPECT_LE(AudioSystem::Instance().mixedVoiceCount(), 32);
  const AudioLevel all = capture->Level(0, capture->frames());
  EXPECT_GT(all.rms, 0.01f);
  EXPECT_TRUE(std::isfinite(all.peak));
}

TEST_F(AudioTest, PlayingSourcesCarryOnWhenTheOutputChanges) {
  AudioSource* source = MakeSource(Tone(441.0f, 2.0f));
  source->loop = true;
  // The source starts with no mixer behind it, so its first 0.2 s pass on the clock alone. After
  // the switch it must be heard from there, reaching 0.3 s and not 0.1 s.
  ASSERT_EQ(AudioSystem::Instance().Open(AudioOutput::Null), AudioOutput::Null);
  source->Play();
  Frames(10);
  EXPECT_NEAR(source->time(), 0.2f, 0.001f);
  ASSERT_EQ(AudioSystem::Instance().Open(AudioOutput::Loopback, kRate), AudioOutput::Loopback);
  EXPECT_GT(LevelOver(5).rms, 0.3f);
  EXPECT_NEAR(source->time(), 0.3f, 0.001f);
}

TEST_F(AudioTest, AMissingDeviceFallsBackToTheLoopbackMixer) {
  LogCapture log;
  const AudioOutput got = AudioSystem::Instance().Open(AudioOutput::Device);
  if (got == AudioOutput::Device) {
    // Skipping also leaves the test, so the checks below run only where no device could be opened.
    GTEST_SKIP() << "this machine has a sound device";
  }
  EXPECT_EQ(got, AudioOutput::Loopback);
  EXPECT_EQ(log.Count("No audio device"), 1);
  AudioSource* source = MakeSource(Tone(441.0f, 1.0f));
  source->Play();
  Frames(5);
  EXPECT_TRUE(source->isPlaying());
}

}  // namespace
