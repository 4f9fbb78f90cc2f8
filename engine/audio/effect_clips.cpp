// Vehicle effects: tyre skids, crashes, gear shifts, nitro and blow-off,
// turbo, wind, brakes, the reverse beeper and the engine start. The looping
// ones repeat their noise with the loop and run their filters round it until
// they settle, so the end flows into the start.
#include <algorithm>
#include <cmath>

#include "engine/audio/builtin_clips.h"
#include "engine/audio/synth.h"

namespace engine::audio_detail {
namespace {
using namespace synth;
constexpr float kRate = static_cast<float>(kEffectRate);

int Frames(float seconds) { return static_cast<int>(seconds * kRate); }

std::vector<float> LoopNoise(int frames, uint32_t seed) {
  std::vector<float> table(static_cast<size_t>(frames));
  Noise noise(seed);
  for (float& n : table) n = noise.Next();
  return table;
}

float Phase(int i, int frames, float turns) {
  return turns * static_cast<float>(i) / static_cast<float>(frames);
}

ClipPtr Finish(const char* name, std::vector<float> samples, float peak, bool oneShot) {
  if (oneShot) FadeEdges(samples, 16, Frames(0.02f));
  Normalize(samples, peak);
  return AudioClip::FromFloat(name, samples, kEffectRate);
}

ClipPtr Skid() {
  // Tyre squeal: a band of noise round 1.6 kHz with a wavering tone in it.
  const int frames = kEffectRate;  // 1 s; the tone makes 1400 whole turns
  const auto table = LoopNoise(frames, 1001);
  Biquad band = Biquad::BandPass(1600.0f, 2.5f, kRate);
  auto out = SettledLoop(frames, 2, [&](int i) {
    const float wobble = 0.004f * SinCycles(Phase(i, frames, 6.0f));
    const float tone = SinCycles(Phase(i, frames, 1400.0f) + wobble * 40.0f);
    const float swell = 0.8f + 0.2f * SinCycles(Phase(i, frames, 4.0f));
    return swell * (0.6f * tone + 2.5f * band.Process(table[static_cast<size_t>(i)]));
  });
  return Finish("skid", std::move(out), 0.7f, false);
}

ClipPtr SkidOffRoad() {
  // Gravel and grass: low rumble with grit crackling in it.
  const int frames = kEffectRate;
  const auto table = LoopNoise(frames, 2002);
  Biquad low = Biquad::LowPass(400.0f, 0.8f, kRate);
  Biquad grit = Biquad::BandPass(2500.0f, 1.2f, kRate);
  auto out = SettledLoop(frames, 2, [&](int i) {
    const float n = table[static_cast<size_t>(i)];
    const float crackle = n > 0.97f ? 1.0f : 0.0f;
    return 2.0f * low.Process(n) + 1.5f * grit.Process(crackle + 0.2f * n);
  });
  return Finish("skid_offroad", std::move(out), 0.7f, false);
}

ClipPtr Crash(const char* name, uint32_t seed, float thumpHz, float ring) {
  std::vector<float> out(static_cast<size_t>(Frames(1.0f)), 0.0f);
  Noise noise(seed);
  Biquad body = Biquad::LowPass(1800.0f, 0.7f, kRate);
  static constexpr float kMetal[] = {430.0f, 1033.0f, 1750.0f, 2611.0f};
  const float detune = 1.0f + 0.03f * static_cast<float>(seed % 5);
  Envelope crunchEnv(0.002f, 0.12f, kRate), thumpEnv(0.002f, 0.09f, kRate);
  Decay drop(0.03f, kRate);
  Decay metalDecay[] = {Decay(ring / 2.0f, kRate), Decay(ring / 3.0f, kRate),
                        Decay(ring / 4.0f, kRate), Decay(ring / 5.0f, kRate)};
  float thumpPhase = 0.0f;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float crunch = body.Process(noise.Next()) * crunchEnv.Next();
    // The thump starts high and drops to its pitch as the body settles.
    thumpPhase += thumpHz * (1.0f + 0.5f * drop.Next()) / kRate;
    const float thump = SinCycles(thumpPhase) * thumpEnv.Next();
    float metal = 0.0f;
    for (int p = 0; p < 4; ++p) metal += SinCycles(kMetal[p] * detune * t) * metalDecay[p].Next();
    out[i] = 1.6f * crunch + 0.9f * thump + 0.25f * metal * std::min(1.0f, t / 0.003f);
  }
  return Finish(name, std::move(out), 0.85f, true);
}

ClipPtr GearShift(const char* name, uint32_t seed, float thudHz) {
  std::vector<float> out(static_cast<size_t>(Frames(0.18f)), 0.0f);
  Noise noise(seed);
  Biquad click = Biquad::BandPass(3200.0f, 1.5f, kRate);
  Decay clickEnv(0.008f, kRate);
  Envelope thudEnv(0.003f, 0.04f, kRate);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    out[i] = 1.5f * click.Process(noise.Next()) * clickEnv.Next() +
             SinCycles(thudHz * t) * thudEnv.Next();
  }
  return Finish(name, std::move(out), 0.6f, true);
}

ClipPtr Nos() {
  // Gas rushing: bright hiss over a low roar.
  const int frames = kEffectRate;
  const auto table = LoopNoise(frames, 3003);
  Biquad hiss = Biquad::HighPass(2500.0f, 0.7f, kRate);
  Biquad roar = Biquad::LowPass(250.0f, 0.7f, kRate);
  auto out = SettledLoop(frames, 2, [&](int i) {
    const float n = table[static_cast<size_t>(i)];
    const float flutter = 0.9f + 0.1f * SinCycles(Phase(i, frames, 9.0f));
    return flutter * (hiss.Process(n) + 1.5f * roar.Process(n));
  });
  return Finish("nos", std::move(out), 0.7f, false);
}

ClipPtr Release(const char* name, uint32_t seed, float fromHz, float toHz, float seconds) {
  // A burst of air: band-passed noise sweeping down as the pressure falls.
  std::vector<float> out(static_cast<size_t>(Frames(seconds)), 0.0f);
  Noise noise(seed);
  // The band moves every 64 samples; the filter keeps its state.
  Biquad band = Biquad::BandPass(fromHz, 1.2f, kRate);
  Envelope env(0.01f, seconds / 3.0f, kRate);
  for (size_t i = 0; i < out.size(); ++i) {
    if (i % 64 == 0) {
      const float k = static_cast<float>(i) / static_cast<float>(out.size());
      band.SetBandPass(fromHz + (toHz - fromHz) * k, 1.2f, kRate);
    }
    out[i] = band.Process(noise.Next()) * env.Next();
  }
  return Finish(name, std::move(out), 0.7f, true);
}

ClipPtr Turbo() {
  // Whistle of a spinning compressor: 1225 Hz (36 samples a turn) and a
  // partial, over a hiss.
  const int frames = kEffectRate;
  const auto table = LoopNoise(frames, 4004);
  Biquad hiss = Biquad::BandPass(5000.0f, 1.0f, kRate);
  auto out = SettledLoop(frames, 2, [&](int i) {
    const float tone =
        SinCycles(Phase(i, frames, 1225.0f)) + 0.3f * SinCycles(Phase(i, frames, 2450.0f));
    return 0.6f * tone + 1.2f * hiss.Process(table[static_cast<size_t>(i)]);
  });
  return Finish("turbo", std::move(out), 0.6f, false);
}

ClipPtr Wind() {
  // Air over the body: low noise with slow gusts (2 s loop).
  const int frames = 2 * kEffectRate;
  const auto table = LoopNoise(frames, 5005);
  Biquad low = Biquad::LowPass(700.0f, 0.6f, kRate);
  Biquad whistle = Biquad::BandPass(1100.0f, 4.0f, kRate);
  auto out = SettledLoop(frames, 2, [&](int i) {
    const float n = table[static_cast<size_t>(i)];
    const float gust =
        0.75f + 0.25f * SinCycles(Phase(i, frames, 1.0f)) * SinCycles(Phase(i, frames, 3.0f));
    return gust * (2.0f * low.Process(n) + 0.8f * whistle.Process(n));
  });
  return Finish("wind", std::move(out), 0.7f, false);
}

ClipPtr Brake() {
  // Pads on discs: a hiss with a faint high squeal.
  const int frames = kEffectRate;
  const auto table = LoopNoise(frames, 6006);
  Biquad hiss = Biquad::BandPass(3000.0f, 1.5f, kRate);
  auto out = SettledLoop(frames, 2, [&](int i) {
    const float squeal =
        SinCycles(Phase(i, frames, 3150.0f)) * (0.5f + 0.5f * SinCycles(Phase(i, frames, 5.0f)));
    return 2.0f * hiss.Process(table[static_cast<size_t>(i)]) + 0.15f * squeal;
  });
  return Finish("brake", std::move(out), 0.6f, false);
}

ClipPtr Reverse() {
  // Beep-beep: 0.4 s of 1 kHz, 0.4 s of silence.
  const int frames = Frames(0.8f);
  std::vector<float> out(static_cast<size_t>(frames), 0.0f);
  const int on = Frames(0.4f), ramp = Frames(0.01f);
  for (int i = 0; i < on; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float env =
        std::min({1.0f, static_cast<float>(i) / ramp, static_cast<float>(on - i) / ramp});
    out[static_cast<size_t>(i)] = env * (SinCycles(1000.0f * t) + 0.2f * SinCycles(3000.0f * t));
  }
  return Finish("reverse", std::move(out), 0.6f, false);
}

ClipPtr EngineStart() {
  // The starter cranks (whine and compression pulses), then the engine
  // catches and revs once before settling.
  const float seconds = 1.3f;
  std::vector<float> out(static_cast<size_t>(Frames(seconds)), 0.0f);
  Noise noise(7007);
  Biquad grit = Biquad::LowPass(1200.0f, 0.7f, kRate);
  float starter = 0.0f, firing = 0.0f;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float crank = t < 0.65f ? 1.0f : std::max(0.0f, 1.0f - (t - 0.65f) / 0.05f);
    starter += (260.0f + 40.0f * SinCycles(8.0f * t)) / kRate;
    const float lobe = 0.5f + 0.5f * SinCycles(8.0f * t);
    const float pulse = (lobe * lobe) * (lobe * lobe);
    float s = crank * (0.3f * SinCycles(starter) + 0.8f * pulse * grit.Process(noise.Next()));
    if (t >= 0.6f) {
      const float u = t - 0.6f;
      const float rev = (u - 0.2f) / 0.12f;
      const float hz = 25.0f + 60.0f * std::exp(-rev * rev) + 20.0f * std::min(1.0f, u / 0.1f);
      firing += hz / kRate;
      const float level = std::min(1.0f, u / 0.04f);
      float tone = 0.0f;
      for (int h = 1; h <= 8; ++h)
        tone += SinCycles(firing * static_cast<float>(h)) / static_cast<float>(h);
      s += level * tone * 0.7f;
    }
    out[i] = s;
  }
  return Finish("engine_start", std::move(out), 0.8f, true);
}
}  // namespace

std::vector<ClipRecipe> EffectRecipes() {
  return {
      {"skid", true, Skid},
      {"skid_offroad", true, SkidOffRoad},
      {"crash_1", false, [] { return Crash("crash_1", 11, 70.0f, 0.25f); }},
      {"crash_2", false, [] { return Crash("crash_2", 12, 55.0f, 0.35f); }},
      {"crash_3", false, [] { return Crash("crash_3", 13, 85.0f, 0.2f); }},
      {"gear_shift_1", false, [] { return GearShift("gear_shift_1", 21, 110.0f); }},
      {"gear_shift_2", false, [] { return GearShift("gear_shift_2", 22, 90.0f); }},
      {"nos", true, Nos},
      {"nos_blow", false, [] { return Release("nos_blow", 31, 5000.0f, 1500.0f, 0.6f); }},
      {"blow_off", false, [] { return Release("blow_off", 32, 3500.0f, 900.0f, 0.45f); }},
      {"turbo", true, Turbo},
      {"wind", true, Wind},
      {"brake", true, Brake},
      {"reverse", true, Reverse},
      {"engine_start", false, EngineStart},
  };
}

}  // namespace engine::audio_detail
