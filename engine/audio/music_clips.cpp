// The race music: short loops with a bass line, chords and drums (and a
// lead line), played by a small sequencer into a loop buffer. Every loop is
// a whole number of bars, and notes ringing past the end carry on at the
// start, so the loop point has no seam.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/builtin_clips.h"
#include "engine/audio/synth.h"

namespace engine::audio_detail {
namespace {
using namespace synth;
constexpr float kRate = static_cast<float>(kMusicRate);
constexpr int kRest = -1;

enum class Wave { Saw, Square, Triangle };

// Decay and release are exponential time constants, not total durations: after decay seconds about
// 63 % of the drop to sustain is done. The instruments below are brace-initialised by position, so
// reordering the fields silently changes their sound.
struct Instrument {
  Wave wave;
  float attack;    // seconds
  float decay;     // seconds to fall towards sustain
  float sustain;   // level held while the note is down
  float release;   // seconds after the note ends
  float cutoffHz;  // low-pass on the voice
  int poles;       // 0, 1 or 2 low-pass stages (a triangle needs none)
  float level;
};

// Mixes voices additively, so notes and drums may be added in any order; Finish comes last because
// it rescales the whole buffer. Starts and lengths are counted in frames.
class Sequencer {
 public:
  // Rounding happens once, on the beat, and the buffer length is built from that rounded beat, so
  // bar starts computed as multiples of beat() fit the loop exactly.
  Sequencer(int bpm, int bars)
      : beat_(static_cast<long>(std::lround(60.0 * kMusicRate / bpm))),
        buffer_(static_cast<int>(beat_ * 4 * bars)) {}

  long beat() const { return beat_; }
  long eighth() const { return beat_ / 2; }
  long sixteenth() const { return beat_ / 4; }

  void Note(const Instrument& ins, int midi, long start, long length, float velocity = 1.0f) {
    if (midi == kRest) return;
    const float hz = NoteHz(static_cast<float>(midi));
    Oscillator osc;
    OnePole low(std::max(ins.cutoffHz, 1.0f), kRate);
    OnePole low2(std::max(ins.cutoffHz, 1.0f), kRate);
    // At least one frame, since the ramp below divides by it.
    const long attack = std::max(1L, static_cast<long>(ins.attack * kRate));
    const long tail = static_cast<long>(ins.release * kRate * 3.0f);  // to 5 %
    Decay fall(ins.decay, kRate), release(ins.release, kRate);
    // Holds the last envelope value reached while the note is down. The release scales from it, so
    // a note shorter than its attack fades from where it got to instead of jumping to full level.
    float held = 0.0f;
    for (long n = 0; n < length + tail; ++n) {
      float env;
      if (n < attack && n < length) {
        env = held = static_cast<float>(n) / static_cast<float>(attack);
      } else if (n < length) {
        // fall starts at 1, so the first frame here sits at the peak of 1. With sustain 0.2, one
        // decay time later it is near 0.2 + 0.8 * 0.37 = 0.49.
        env = held = ins.sustain + (1.0f - ins.sustain) * fall.Next();
      } else {
        env = held * release.Next();
      }
      // The square is high for 30 % of each cycle, so it averages 0.3 - 0.7 = -0.4; Finish removes
      // the mean offset this leaves in the mix.
      const float s = ins.wave == Wave::Saw      ? osc.Saw(hz, kRate)
                      : ins.wave == Wave::Square ? osc.Square(hz, kRate, 0.3f)
                                                 : osc.Triangle(hz, kRate);
      const float filtered = ins.poles == 0   ? s
                             : ins.poles == 1 ? low.LowPass(s)
                                              : low2.LowPass(low.LowPass(s));
      // start + n may run past the end of the loop; Add wraps it, which puts the last bar's tails
      // under the first bar.
      buffer_.Add(start + n, ins.level * velocity * env * filtered);
    }
  }

  void Chord(const Instrument& ins, const std::array<int, 3>& notes, long start, long length,
             float velocity = 1.0f) {
    for (int n : notes) Note(ins, n, start, length, velocity / 2.0f);
  }

  void Kick(long start, float level = 1.0f) {
    float phase = 0.0f;
    Decay drop(0.035f, kRate), body(0.16f, kRate);
    for (long n = 0; n < static_cast<long>(0.35f * kRate); ++n) {
      const float t = static_cast<float>(n) / kRate;
      // The pitch falls from 158 Hz towards 48 Hz. Phase is summed step by step because the
      // frequency changes; multiplying the current frequency by t would bend the pitch wrongly.
      phase += (48.0f + 110.0f * drop.Next()) / kRate;
      buffer_.Add(start + n,
                  level * 0.9f * body.Next() * SinCycles(phase) * std::min(1.0f, t / 0.001f));
    }
  }

  void Snare(long start, float level = 1.0f) {
    // Seeding from the start frame gives hits at different places different noise, yet the same
    // samples on every build.
    Noise noise(static_cast<uint32_t>(start) * 2654435761u + 1u);
    OnePole body(1800.0f, kRate);
    Decay hissEnv(0.09f, kRate), toneEnv(0.05f, kRate);
    for (long n = 0; n < static_cast<long>(0.25f * kRate); ++n) {
      const float t = static_cast<float>(n) / kRate;
      const float hiss = body.HighPass(noise.Next()) * hissEnv.Next();
      const float tone = SinCycles(185.0f * t) * toneEnv.Next();
      buffer_.Add(start + n, level * (0.55f * hiss + 0.35f * tone) * std::min(1.0f, t / 0.001f));
    }
  }

  void Hat(long start, float decay, float level = 1.0f) {
    Noise noise(static_cast<uint32_t>(start) * 2246822519u + 7u);
    OnePole air(6500.0f, kRate);
    Decay env(decay, kRate);
    for (long n = 0; n < static_cast<long>(decay * 5.0f * kRate); ++n)
      buffer_.Add(start + n, level * 0.22f * air.HighPass(noise.Next()) * env.Next());
  }

  ClipPtr Finish(const char* name) {
    auto& s = buffer_.samples();
    // The mean goes first: shifting the samples after scaling would move the peak off 0.8.
    RemoveMean(s);
    Normalize(s, 0.8f);
    return AudioClip::FromFloat(name, s, kMusicRate);
  }

 private:
  long beat_;
  LoopBuffer buffer_;
};

// A minor, 120 beats a minute: Am F C G, with an arpeggio.
ClipPtr MusicOne() {
  constexpr int kBars = 4;
  Sequencer seq(120, kBars);
  const Instrument bass{Wave::Saw, 0.005f, 0.15f, 0.45f, 0.05f, 700.0f, 2, 0.9f};
  const Instrument pad{Wave::Triangle, 0.08f, 0.6f, 0.6f, 0.3f, 0.0f, 0, 0.5f};
  const Instrument arp{Wave::Square, 0.003f, 0.07f, 0.0f, 0.04f, 3000.0f, 1, 0.22f};
  const std::array<std::array<int, 3>, kBars> chords{
      {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}}};
  const std::array<int, kBars> roots{33, 29, 36, 31};  // A1 F1 C2 G1
  const std::array<int, 8> bassSteps{0, 0, 12, 0, 7, 0, 12, 7};
  const long bar = 4 * seq.beat();
  for (int b = 0; b < kBars; ++b) {
    const long at = b * bar;
    seq.Chord(pad, chords[static_cast<size_t>(b)], at, bar - seq.sixteenth());
    for (int e = 0; e < 8; ++e)
      seq.Note(bass, roots[static_cast<size_t>(b)] + bassSteps[static_cast<size_t>(e)],
               at + e * seq.eighth(), seq.eighth() - seq.sixteenth() / 2, e % 2 == 0 ? 1.0f : 0.8f);
    for (int s = 0; s < 16; ++s) {
      const auto& c = chords[static_cast<size_t>(b)];
      // Chord tones cycle in threes against four-step accents, and the octave switches every six
      // steps: steps 0-5 one octave up, 6-11 two, 12-15 one. In the first bar step 7 gives 60 + 24
      // = 84.
      const int note = c[static_cast<size_t>(s % 3)] + 12 * (1 + (s / 6) % 2);
      seq.Note(arp, note, at + s * seq.sixteenth(), seq.sixteenth(), s % 4 == 0 ? 1.0f : 0.7f);
    }
    for (int q = 0; q < 4; ++q) {
      if (q == 0 || q == 2) seq.Kick(at + q * seq.beat());
      if (q == 1 || q == 3) seq.Snare(at + q * seq.beat());
    }
    seq.Kick(at + 2 * seq.beat() + seq.eighth(), 0.6f);
    for (int e = 0; e < 8; ++e) seq.Hat(at + e * seq.eighth(), 0.025f, e % 2 ? 0.7f : 1.0f);
  }
  return seq.Finish("music_1");
}

// E minor, 140 beats a minute: Em C G D, off-beat stabs and a lead line.
ClipPtr MusicTwo() {
  constexpr int kBars = 4;
  Sequencer seq(140, kBars);
  const Instrument bass{Wave::Square, 0.004f, 0.1f, 0.5f, 0.04f, 600.0f, 2, 0.8f};
  const Instrument stab{Wave::Saw, 0.004f, 0.08f, 0.2f, 0.06f, 1800.0f, 1, 0.45f};
  const Instrument lead{Wave::Square, 0.01f, 0.2f, 0.5f, 0.08f, 2800.0f, 1, 0.3f};
  const std::array<std::array<int, 3>, kBars> chords{
      {{64, 67, 71}, {60, 64, 67}, {62, 67, 71}, {62, 66, 69}}};
  const std::array<int, kBars> roots{28, 24, 31, 26};  // E1 C1 G1 D1
  const std::array<std::array<int, 8>, kBars> melody{{
      {71, kRest, 67, 69, 71, kRest, 74, 71},
      {72, kRest, 71, 67, 64, kRest, 67, kRest},
      {67, kRest, 71, 74, 79, kRest, 74, 71},
      {74, kRest, 69, 66, 69, kRest, 71, kRest},
  }};
  const long bar = 4 * seq.beat();
  for (int b = 0; b < kBars; ++b) {
    const long at = b * bar;
    const auto& line = melody[static_cast<size_t>(b)];
    for (int e = 0; e < 8; ++e) {
      const int root = roots[static_cast<size_t>(b)];
      seq.Note(bass, e >= 6 ? root + 12 : root, at + e * seq.eighth(),
               seq.eighth() - seq.sixteenth() / 2);
      if (e % 2 == 1)
        seq.Chord(stab, chords[static_cast<size_t>(b)], at + e * seq.eighth(), seq.sixteenth());
      // Counts the note plus the rests that follow, stopping at the bar line. In the first bar 71
      // then a rest gives 2, so the note lasts two eighths less half a sixteenth. When the slot
      // itself is a rest, Note returns at once.
      int held = 1;
      while (e + held < 8 && line[static_cast<size_t>(e + held)] == kRest) ++held;
      seq.Note(lead, line[static_cast<size_t>(e)], at + e * seq.eighth(),
               held * seq.eighth() - seq.sixteenth() / 2);
    }
    for (int q = 0; q < 4; ++q) {
      seq.Kick(at + q * seq.beat());
      if (q == 1 || q == 3) seq.Snare(at + q * seq.beat());
      seq.Hat(at + q * seq.beat() + seq.eighth(), 0.06f);
    }
  }
  return seq.Finish("music_2");
}
}  // namespace

// The functions are handed over, not called, so no audio is rendered here.
std::vector<ClipRecipe> MusicRecipes() {
  return {
      {"music_1", true, MusicOne},
      {"music_2", true, MusicTwo},
  };
}

}  // namespace engine::audio_detail
