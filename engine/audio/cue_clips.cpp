// Race cues and interface sounds: countdown beeps, the start, checkpoint and
// speed-trap chimes, the button click.
#include <algorithm>
#include <cmath>

#include "engine/audio/builtin_clips.h"
#include "engine/audio/synth.h"

namespace engine::audio_detail {
namespace {
using namespace synth;
constexpr float kRate = static_cast<float>(kEffectRate);

int Frames(float seconds) { return static_cast<int>(seconds * kRate); }

// A clean tone with a little second and third partial, struck and decaying.
std::vector<float> Beep(float hz, float seconds, float decay) {
  std::vector<float> out(static_cast<size_t>(Frames(seconds)));
  Envelope env(0.004f, decay, kRate);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    out[i] = env.Next() * (SinCycles(hz * t) + 0.25f * SinCycles(2.0f * hz * t) +
                           0.1f * SinCycles(3.0f * hz * t));
  }
  // The fades come before Normalize, so the peak that gets scaled is the one left in the finished
  // sound.
  FadeEdges(out, 32, Frames(0.02f));
  Normalize(out, 0.7f);
  return out;
}

// All countdown names share this sound and differ only in the clip's name. Its 880 Hz is an octave
// below the main tone of the start signal, which makes the start stand out.
ClipPtr CountdownBeep(const char* name) {
  return AudioClip::FromFloat(name, Beep(880.0f, 0.35f, 0.12f), kEffectRate);
}

ClipPtr StartRace() {
  // The high "go" tone, held longer, over the same note an octave down.
  std::vector<float> out(static_cast<size_t>(Frames(0.9f)));
  Envelope env(0.004f, 0.35f, kRate);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // Beep is not reused here because it only adds partials above its note, and this sound needs
    // one at half the frequency.
    out[i] = env.Next() * (SinCycles(1760.0f * t) + 0.35f * SinCycles(880.0f * t) +
                           0.12f * SinCycles(3520.0f * t));
  }
  FadeEdges(out, 32, Frames(0.05f));
  Normalize(out, 0.75f);
  return AudioClip::FromFloat("start_race", out, kEffectRate);
}

// A bell-like partial set: the ratios of a struck metal bar.
void AddBell(std::vector<float>& out, float hz, float start, float decay, float level) {
  static constexpr float kRatios[] = {1.0f, 2.756f, 5.404f};
  static constexpr float kLevels[] = {1.0f, 0.35f, 0.12f};
  // Higher partials die faster.
  Decay decays[] = {Decay(decay, kRate), Decay(decay / 2.0f, kRate), Decay(decay / 3.0f, kRate)};
  // Adds to what is already in the buffer, so strikes can overlap. The decays advance once per
  // sample from the strike, in step with t; a start past the end adds nothing.
  for (size_t i = static_cast<size_t>(Frames(start)); i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate - start;
    float s = 0.0f;
    for (int p = 0; p < 3; ++p) s += kLevels[p] * decays[p].Next() * SinCycles(hz * kRatios[p] * t);
    // The 2 ms ramp, about 88 samples, lets a strike enter without a step.
    out[i] += level * std::min(1.0f, t / 0.002f) * s;
  }
}

ClipPtr Checkpoint() {
  std::vector<float> out(static_cast<size_t>(Frames(0.7f)), 0.0f);
  AddBell(out, 1318.5f, 0.0f, 0.25f, 1.0f);  // E6
  // Starts at frame 3969, while the first bell still rings; Normalize then brings the sum to the
  // wanted peak.
  AddBell(out, 1975.5f, 0.09f, 0.3f, 0.9f);  // B6
  FadeEdges(out, 16, Frames(0.05f));
  Normalize(out, 0.7f);
  return AudioClip::FromFloat("checkpoint", out, kEffectRate);
}

ClipPtr SpeedTrap() {
  // A shutter click, then a quick rising blip.
  std::vector<float> out(static_cast<size_t>(Frames(0.4f)), 0.0f);
  Noise noise(77);
  Biquad click = Biquad::HighPass(3000.0f, 0.7f, kRate);
  for (int i = 0; i < Frames(0.03f); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // After 30 ms the 6 ms decay has fallen to exp(-5), under 1%, so stopping the loop there
    // leaves no audible edge.
    out[static_cast<size_t>(i)] += 0.8f * std::exp(-t / 0.006f) * click.Process(noise.Next());
  }
  float phase = 0.0f;
  for (int i = Frames(0.05f); i < static_cast<int>(out.size()); ++i) {
    const float t = static_cast<float>(i) / kRate - 0.05f;
    const float hz = 900.0f + 2400.0f * std::min(1.0f, t / 0.12f);
    // The phase is summed step by step because the pitch moves. Using hz * t instead would sweep
    // too far: with hz = 900 + 20000t the heard pitch would be 900 + 40000t, reaching 5700 Hz at
    // 0.12 s instead of 3300.
    phase += hz / kRate;
    out[static_cast<size_t>(i)] += 0.6f * AttackDecay(t, 0.005f, 0.09f) * SinCycles(phase);
  }
  FadeEdges(out, 16, Frames(0.03f));
  Normalize(out, 0.7f);
  return AudioClip::FromFloat("speed_trap", out, kEffectRate);
}

ClipPtr Button() {
  std::vector<float> out(static_cast<size_t>(Frames(0.05f)), 0.0f);
  Noise noise(5);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // The outer decay also acts on the noise, whose two decays combine to a time constant of 1.6
    // ms, so the noise colours just the first instant of the tone.
    out[i] = std::exp(-t / 0.008f) *
             (SinCycles(2200.0f * t) + 0.3f * noise.Next() * std::exp(-t / 0.002f));
  }
  FadeEdges(out, 8, Frames(0.01f));
  Normalize(out, 0.6f);
  return AudioClip::FromFloat("button", out, kEffectRate);
}
}  // namespace

std::vector<ClipRecipe> CueRecipes() {
  // A recipe's make function takes no arguments, so the countdown entries use captureless lambdas,
  // which convert to plain function pointers, to supply their names.
  return {
      {"countdown_3", false, [] { return CountdownBeep("countdown_3"); }},
      {"countdown_2", false, [] { return CountdownBeep("countdown_2"); }},
      {"countdown_1", false, [] { return CountdownBeep("countdown_1"); }},
      {"countdown", false, [] { return CountdownBeep("countdown"); }},
      {"start_race", false, StartRace},
      {"checkpoint", false, Checkpoint},
      {"speed_trap", false, SpeedTrap},
      {"button", false, Button},
  };
}

}  // namespace engine::audio_detail
