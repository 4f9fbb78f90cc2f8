// The sound manager: music playlist and its start moments, cues, named
// sounds, one-off sounds at a place, the master volume; heard through the
// loopback mixer.
#include "race/sound/sound_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/audio/clip_library.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "race/core/race_events.h"
#include "tests/engine/audio/audio_fixture.h"

using namespace engine;
using audio_test::Tone;

namespace {

// Tests build a manager with MakeManager, move time on with Frames, at 0.02 s a frame, and judge
// the result from the music source's state or from what the capture recorded.
class SoundManagerTest : public audio_test::AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    // A fixed seed gives the random playlist the same order on every run, so its test cannot fail
    // now and then by chance.
    Random::InitState(7);
  }
  void TearDown() override { AudioTest::TearDown(); }

  // A sound manager on its own object; `configure` runs before it wakes.
  SoundManager* MakeManager(const std::function<void(SoundManager&)>& configure = {}) {
    GameObject* go = GameObject::Create("SoundManager");
    // The object is inactive while the component is added, which holds back the manager's waking
    // until SetActive(true). By then `configure` has filled in the playlist and start moment;
    // without this, immediate music would be decided on an empty playlist.
    go->SetActive(false);
    auto* manager = go->AddComponent<SoundManager>();
    if (configure) configure(*manager);
    go->SetActive(true);
    return manager;
  }

  // Which track the music source plays, by index in the playlist; -1 none.
  int PlayingTrack(const SoundManager& m) const {
    // Tracks are matched by clip pointer, not by name. If a playlist held the same clip twice, the
    // first index would be returned for both.
    const AudioSource* music = m.bgmAudio.Get();
    if (!music || !music->isPlaying()) return -1;
    for (size_t i = 0; i < m.backgroundMusic.size(); ++i)
      if (m.backgroundMusic[i] == music->clip) return static_cast<int>(i);
    return -1;
  }

  // Runs frames and lists each track as it starts (a new clip, or the same
  // one from the start again).
  std::vector<int> TrackSequence(const SoundManager& m, int frames) {
    // The position is sampled once a frame. Within a track the play time only rises, so a fall
    // means the same clip began again; that is how a repeat gets listed twice and how the random
    // test can see one. Frames without a playing track are skipped and leave `last` alone, so a
    // gap between tracks is not taken for a start.
    std::vector<int> seen;
    int last = -1;
    float lastTime = 0.0f;
    for (int f = 0; f < frames; ++f) {
      Frames(1);
      const int t = PlayingTrack(m);
      if (t < 0) continue;
      const float time = m.bgmAudio->time();
      if (t != last || time < lastTime) seen.push_back(t);
      last = t;
      lastTime = time;
    }
    return seen;
  }

  // GameObject::Find tells only whether such an object exists; counting the scene's root objects
  // also shows duplicates.
  static int CountNamed(const std::string& name) {
    int n = 0;
    for (GameObject* go : SceneManager::GetActiveScene()->GetRootGameObjects())
      n += go->name() == name;
    return n;
  }

  // Each track lasts 0.1 s, five frames, so a few dozen frames cover several changes. Each call
  // makes new clips, 100 Hz apart.
  static std::vector<ClipPtr> ShortTracks(int n) {
    std::vector<ClipPtr> tracks;
    for (int i = 0; i < n; ++i)
      tracks.push_back(Tone(300.0f + 100.0f * i, 0.1f, "track" + std::to_string(i)));
    return tracks;
  }
};

TEST_F(SoundManagerTest, NoTracksMakesNoMusicObject) {
  SoundManager* m = MakeManager();
  Frames(3);
  // An explicit start has to cope with an empty playlist just as the automatic one does, without
  // picking an index into it.
  m->StartMusic();
  Frames(3);
  EXPECT_EQ(GameObject::Find("Background Music"), nullptr);
  EXPECT_FALSE(m->bgmAudio);
  EXPECT_EQ(m->trackIndex, 0);
  EXPECT_EQ(m->lastIndex, 0);
}

TEST_F(SoundManagerTest, ImmediateMusicStartsWithTheSceneNonPositionalAtMusicVolume) {
  // The start moment is left at its default, which has to be Immediate for this test to pass.
  SoundManager* m = MakeManager([](SoundManager& s) { s.backgroundMusic = ShortTracks(2); });
  Frames(1);
  GameObject* music = GameObject::Find("Background Music");
  ASSERT_NE(music, nullptr);
  ASSERT_TRUE(m->bgmAudio);
  EXPECT_EQ(m->bgmAudio->gameObject(), music);
  EXPECT_EQ(m->bgmAudio->spatialBlend, 0.0f);
  EXPECT_FALSE(m->bgmAudio->loop) << "two tracks: each ends and the next starts";
  EXPECT_EQ(PlayingTrack(*m), 0);
  // Changed while the music is already playing: the manager has to carry the new value to the
  // source by the next frame, not just when a track starts.
  m->musicVolume = 0.6f;
  Frames(1);
  EXPECT_EQ(m->bgmAudio->volume, 0.6f);
  // A second start does not layer a second playlist.
  m->StartMusic();
  Frames(1);
  EXPECT_EQ(CountNamed("Background Music"), 1);
}

TEST_F(SoundManagerTest, OneTrackLoopsAndIsNeverDrawnAgain) {
  for (PlayMode mode : {PlayMode::Order, PlayMode::Random}) {
    SoundManager* m = MakeManager([mode](SoundManager& s) {
      s.backgroundMusic = ShortTracks(1);
      s.playMode = mode;
    });
    Frames(1);
    ASSERT_TRUE(m->bgmAudio);
    EXPECT_TRUE(m->bgmAudio->loop);
    // Seeding here and again after the run turns the generator into a detector. If anything drew a
    // number during the 50 frames, the next bits would differ from the first bits after a fresh
    // seed of 99.
    Random::InitState(99);
    Frames(50);  // ten times the track's length
    EXPECT_EQ(PlayingTrack(*m), 0);
    EXPECT_EQ(m->lastIndex, 0);
    const uint64_t next = Random::NextBits();
    Random::InitState(99);
    EXPECT_EQ(next, Random::NextBits()) << "no draw while the one track loops";
    // The music sits on a root object of its own, so destroying the manager's object is not enough
    // to clear the scene for the next mode.
    Destroy(m->bgmAudio->gameObject());
    Destroy(m->gameObject());
    Frames(1);
  }
}

TEST_F(SoundManagerTest, OrderModePlaysTheTracksInTurnAndWraps) {
  SoundManager* m = MakeManager([](SoundManager& s) { s.backgroundMusic = ShortTracks(3); });
  const std::vector<int> seen = TrackSequence(*m, 36);  // 0.72 s: seven tracks of 0.1 s
  ASSERT_GE(seen.size(), 6u);
  EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 6), (std::vector<int>{0, 1, 2, 0, 1, 2}));
}

TEST_F(SoundManagerTest, RandomModeNeverRepeatsATrackAndReachesThemAll) {
  SoundManager* m = MakeManager([](SoundManager& s) {
    s.backgroundMusic = ShortTracks(3);
    s.playMode = PlayMode::Random;
  });
  const std::vector<int> seen = TrackSequence(*m, 300);  // about 50 tracks
  // 300 frames are 6 s, which is 60 tracks end to end and about 50 with a frame lost at each
  // change. The floor of 40 makes sure the checks below have a real sequence to look at.
  ASSERT_GE(seen.size(), 40u);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i], seen[i - 1]) << "at " << i;
  EXPECT_EQ(std::set<int>(seen.begin(), seen.end()), (std::set<int>{0, 1, 2}));
}

TEST_F(SoundManagerTest, AGlobalPauseDoesNotSkipToTheNextTrack) {
  SoundManager* m = MakeManager([](SoundManager& s) { s.backgroundMusic = ShortTracks(3); });
  Frames(2);
  ASSERT_EQ(PlayingTrack(*m), 0);
  AudioListener::pause = true;
  Frames(50);  // a second, ten times the track
  EXPECT_EQ(PlayingTrack(*m), 0);
  AudioListener::pause = false;
  // Paused time must not count as played. Two frames before the pause and two after it make 0.08
  // s, still within the first 0.1 s track; four more make 0.16 s, within the second.
  Frames(2);
  EXPECT_EQ(PlayingTrack(*m), 0);
  Frames(4);
  EXPECT_EQ(PlayingTrack(*m), 1);
}

TEST_F(SoundManagerTest, MusicWaitsForItsMomentInTheRace) {
  // The three flags say whether music exists after the first frame, after the BeforeCountdown cue
  // and after the AfterCountdown cue. Once true they stay true along a row, since a later cue does
  // not take the music away.
  struct Case {
    MusicStart start;
    bool timeTrial;
    bool atScene, beforeCountdown, afterCountdown;
  };
  const Case cases[] = {
      {MusicStart::Immediate, false, true, true, true},
      {MusicStart::BeforeCountdown, false, false, true, true},
      {MusicStart::AfterCountdown, false, false, false, true},
      // A time trial has no countdown: the music comes with the timed run.
      {MusicStart::BeforeCountdown, true, false, false, true},
  };
  for (const Case& c : cases) {
    // Adding 10 marks the time-trial row, which otherwise has the same start value as another row.
    SCOPED_TRACE(static_cast<int>(c.start) + (c.timeTrial ? 10 : 0));
    SoundManager* m = MakeManager([&](SoundManager& s) {
      s.backgroundMusic = ShortTracks(1);
      s.musicStart = c.start;
    });
    // Sent after the manager has woken but before its first frame, so it must be listening from
    // waking on. The BeforeCountdown cue that follows then starts nothing.
    if (c.timeTrial) RaceEvents::musicDeferredToRaceStart.Emit();
    Frames(1);
    EXPECT_EQ(static_cast<bool>(m->bgmAudio), c.atScene);
    RaceEvents::musicCue.Emit(RaceMusicCue::BeforeCountdown);
    EXPECT_EQ(static_cast<bool>(m->bgmAudio), c.beforeCountdown);
    RaceEvents::musicCue.Emit(RaceMusicCue::AfterCountdown);
    EXPECT_EQ(static_cast<bool>(m->bgmAudio), c.afterCountdown);
    Frames(1);
    EXPECT_EQ(PlayingTrack(*m), 0);
    // Each row ends with the music playing, so the source can be used here without a null check.
    Destroy(m->bgmAudio->gameObject());
    Destroy(m->gameObject());
    Frames(1);
  }
}

TEST_F(SoundManagerTest, MasterVolumeComesFromTheStoreClampedAndOneWhenAbsent) {
  struct Case {
    bool stored;
    float value, volume;
  };
  // An absent key and a stored zero must be told apart: the first row gives full volume, the third
  // gives silence. The first row's value is never written.
  const Case cases[] = {{false, 0.0f, 1.0f},
                        {true, 0.3f, 0.3f},
                        {true, 0.0f, 0.0f},
                        {true, 7.0f, 1.0f},
                        {true, -2.0f, 0.0f}};
  for (const Case& c : cases) {
    PlayerPrefs::UseMemory();
    if (c.stored) {
      ASSERT_TRUE(PlayerPrefs::SetFloat("MasterVolume", c.value));
    }
    // 0.123 is none of the expected volumes, so a manager that left the volume untouched would
    // fail in each row.
    AudioListener::volume = 0.123f;
    SoundManager* m = MakeManager();
    EXPECT_FLOAT_EQ(AudioListener::volume, c.volume) << "at creation, stored " << c.value;
    AudioListener::volume = 0.123f;
    m->SetVolume();
    EXPECT_FLOAT_EQ(AudioListener::volume, c.volume) << "SetVolume, stored " << c.value;
    Destroy(m->gameObject());
    Frames(1);
  }
}

TEST_F(SoundManagerTest, PausingTheRaceSilencesAndResumingRestoresTheStoredVolume) {
  // 0.8 and not 1, so that resuming at plain full volume would not pass.
  ASSERT_TRUE(PlayerPrefs::SetFloat("MasterVolume", 0.8f));
  MakeManager();
  RaceEvents::pauseChanged.Emit(true);
  EXPECT_EQ(AudioListener::volume, 0.0f);
  RaceEvents::pauseChanged.Emit(false);
  EXPECT_FLOAT_EQ(AudioListener::volume, 0.8f);
}

TEST_F(SoundManagerTest, CuesPlayOnceNonPositionalAtFullVolume) {
  SoundManager* m =
      MakeManager([](SoundManager& s) { s.defaultSounds = DefaultSounds::BuiltIn(); });
  // A 2D source at volume 1 playing the same clip, for comparison.
  AudioSource* reference = MakeSource(m->defaultSounds.countdownSound_3, {0, 0, 0}, "Reference");
  GameObject::Create("Ears")->AddComponent<AudioListener>();
  m->transform()->SetPosition({0.0f, 0.0f, 300.0f});  // far away: a 3D cue would be faint
  // Set to fully positional first, so the cue has to bring it back to 0 itself.
  m->audioSource->spatialBlend = 1.0f;
  Frames(1);
  RaceEvents::soundCue.Emit(RaceSoundCue::Countdown3);
  EXPECT_EQ(m->audioSource->spatialBlend, 0.0f);
  const AudioLevel cue = LevelOver(5);
  // 0.4 s for the cue to die away; if it were still sounding, it would add to the reference and
  // spoil the ratio.
  Frames(20);
  reference->Play();
  const AudioLevel direct = LevelOver(5);
  EXPECT_GT(cue.rms, 0.05f);
  EXPECT_NEAR(cue.rms / direct.rms, 1.0f, 0.02f);
  EXPECT_FALSE(m->audioSource->isPlaying()) << "cues are one-shots over what plays";
}

TEST_F(SoundManagerTest, EveryRaceCuePlaysItsOwnClip) {
  SoundManager* m = MakeManager();
  // Seven cues, seven tones: each cue's pitch tells which clip played.
  const float hz[] = {300, 400, 500, 600, 700, 800, 900};
  DefaultSounds& d = m->defaultSounds;
  // The arrays `hz`, `slots` and `cues` are matched by index, so a cue added to one needs an entry
  // at the same place in the others. The clips are set after the manager woke, which means it must
  // look them up when the cue arrives.
  ClipPtr* slots[] = {&d.countdownSound_3, &d.countdownSound_2, &d.countdownSound_1,
                      &d.countdownSound,   &d.startRaceSound,   &d.checkpointSound,
                      &d.speedTrapSound};
  for (int i = 0; i < 7; ++i) *slots[i] = Tone(hz[i], 0.2f);
  const RaceSoundCue cues[] = {RaceSoundCue::Countdown3, RaceSoundCue::Countdown2,
                               RaceSoundCue::Countdown1, RaceSoundCue::Countdown,
                               RaceSoundCue::StartRace,  RaceSoundCue::Checkpoint,
                               RaceSoundCue::SpeedTrap};
  for (int i = 0; i < 7; ++i) {
    RaceEvents::soundCue.Emit(cues[i]);
    const size_t begin = capture->frames();
    Frames(5);  // 0.1 s
    // A tone crosses zero twice a cycle, so 300 Hz gives 60 crossings in 0.1 s and 400 Hz gives
    // 80. Neighbours are 20 apart and a tolerance of 3 cannot confuse them.
    EXPECT_NEAR(capture->ZeroCrossings(begin, capture->frames()), 2.0f * hz[i] * 0.1f, 3.0f) << i;
    // With the five frames above this makes 0.3 s, past the end of the 0.2 s tone, so the next
    // count hears a single clip.
    Frames(10);
  }
  // A missing clip is skipped quietly.
  d.startRaceSound = nullptr;
  LogCapture log;
  RaceEvents::soundCue.Emit(RaceSoundCue::StartRace);
  EXPECT_LT(LevelOver(3).peak, 1e-4f);
  EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(SoundManagerTest, NamedSoundsPlayEveryEntryOfTheName) {
  // Two entries are named "Button" and one "button". Two voices, not three, show that names are
  // matched with their case.
  SoundManager* m = MakeManager([](SoundManager& s) {
    const ClipPtr a = Tone(441.0f, 0.5f);
    s.additionalGameSounds = {
        {"Button", a}, {"Other", Tone(700.0f, 0.5f)}, {"Button", a}, {"button", a}};
  });
  Frames(1);
  m->PlaySound("Button", true);
  EXPECT_EQ(AudioSystem::Instance().playingVoiceCount(), 2);
  const float two = LevelOver(5).rms;
  // 0.6 s outlasts the 0.5 s clips, so the next level is that of one voice. The same wait further
  // down is what lets the voice count reach 0.
  Frames(30);
  m->PlaySound("Other", true);
  const float one = LevelOver(5).rms;
  EXPECT_NEAR(two / one, 2.0f, 0.05f) << "both entries named Button, in phase";
  Frames(30);
  m->PlaySound("Nothing", true);
  EXPECT_EQ(AudioSystem::Instance().playingVoiceCount(), 0);
  m->PlaySound("Button", false);
  EXPECT_EQ(m->audioSource->spatialBlend, 1.0f);
}

TEST_F(SoundManagerTest, SoundsAtAPlaceAreOneOffObjectsThatGoAfterTheirClip) {
  SoundManager* m = MakeManager([](SoundManager& s) {
    s.additionalGameSounds = {{"Horn", Tone(441.0f, 0.2f)}, {"Horn", Tone(441.0f, 0.2f)}};
  });
  m->PlayClip(Tone(441.0f, 0.3f), {5.0f, 0.0f, 2.0f}, 0.4f, 1.0f);
  // Both "Horn" entries play, each on an object of its own, which with the clip above makes three.
  m->PlaySoundAtLocation("Horn", {1.0f, 0.0f, 0.0f});
  EXPECT_EQ(m->audioSource->spatialBlend, 1.0f);
  EXPECT_EQ(CountNamed("One shot audio"), 3);
  std::vector<GameObject*> shots;
  for (GameObject* go : SceneManager::GetActiveScene()->GetRootGameObjects())
    if (go->name() == "One shot audio") shots.push_back(go);
  ASSERT_EQ(shots.size(), 3u);
  // The crash was created first and so comes first among the root objects; the horns follow.
  AudioSource* crash = shots[0]->GetComponent<AudioSource>();
  EXPECT_EQ(shots[0]->transform()->position(), Vector3(5.0f, 0.0f, 2.0f));
  EXPECT_EQ(crash->spatialBlend, 1.0f);
  EXPECT_EQ(crash->volume, 0.4f);
  EXPECT_EQ(crash->minDistance, 1.0f);
  EXPECT_TRUE(crash->isPlaying());
  // These references read null once their object is destroyed, while the raw pointers in `shots`
  // must not be used after the frames below.
  Ref<GameObject> first(shots[0]), horn(shots[1]);
  Frames(11);  // 0.22 s: the horns are gone, the crash still plays
  EXPECT_FALSE(horn);
  EXPECT_TRUE(first);
  // 16 frames in all, 0.32 s, just past the crash's 0.3 s clip.
  Frames(5);
  EXPECT_FALSE(first);
  // The earlier shots have all gone by now, so finding no object proves that a null clip creates
  // none.
  m->PlayClip(nullptr, {0, 0, 0}, 1.0f, 1.0f);
  EXPECT_EQ(GameObject::Find("One shot audio"), nullptr);
}

TEST_F(SoundManagerTest, TheInstanceReadsNullOnceTheManagerIsGone) {
  SoundManager* m = MakeManager();
  EXPECT_EQ(SoundManager::instance.Get(), m);
  ASSERT_TRUE(m->audioSource);
  EXPECT_EQ(m->audioSource->gameObject(), m->gameObject()) << "its own source";
  // Destroying the manager must also end its part in the race events: the three emitted at the end
  // would otherwise reach a dead object. They have no expectation of their own and pass by
  // returning.
  Destroy(m->gameObject());
  Frames(1);
  EXPECT_FALSE(SoundManager::instance);
  // The race carries on without it.
  RaceEvents::soundCue.Emit(RaceSoundCue::Countdown3);
  RaceEvents::musicCue.Emit(RaceMusicCue::AfterCountdown);
  RaceEvents::pauseChanged.Emit(true);
  Frames(1);
}

TEST_F(SoundManagerTest, ACheckpointPlaysItsOwnSource) {
  MakeManager();
  GameObject* checkpoint = GameObject::Create("Checkpoint 1");
  auto* sfx = checkpoint->AddComponent<AudioSource>();
  sfx->clip = Tone(441.0f, 0.3f);
  // Keeps the source from starting by itself, so that only the event can explain it playing.
  sfx->playOnAwake = false;
  RaceEvents::checkpointSound.Emit(checkpoint);
  EXPECT_TRUE(sfx->isPlaying());
  RaceEvents::checkpointSound.Emit(GameObject::Create("No sound here"));
  RaceEvents::checkpointSound.Emit(nullptr);
}

TEST_F(SoundManagerTest, BuiltInSoundsFillEveryCueThePlaylistAndTheButton) {
  SoundManager* m = MakeManager([](SoundManager& s) { s.UseBuiltInSounds(); });
  const DefaultSounds& d = m->defaultSounds;
  for (const ClipPtr& c : {d.countdownSound_3, d.countdownSound_2, d.countdownSound_1,
                           d.countdownSound, d.startRaceSound, d.checkpointSound, d.speedTrapSound})
    EXPECT_NE(c, nullptr);
  EXPECT_EQ(m->backgroundMusic.size(), 2u);
  ASSERT_EQ(m->additionalGameSounds.size(), 1u);
  EXPECT_EQ(m->additionalGameSounds[0].soundName, "Button");
  Frames(1);
  // One frame is enough for the built-in playlist to start without any cue from the race.
  EXPECT_TRUE(m->bgmAudio);
  EXPECT_GT(LevelOver(10).rms, 0.01f) << "the music is heard";
}

}  // namespace
