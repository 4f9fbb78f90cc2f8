// Engine sound layers: idle, low, medium and high revs, each with an
// off-throttle variant. Each layer is a whole number of engine cycles, so it
// loops without a seam; the vehicle raises the pitch with the revs.
#include <algorithm>
#include <cmath>

#include "engine/audio/builtin_clips.h"
#include "engine/audio/synth.h"

namespace engine::audio_detail {
namespace {
using namespace synth;

struct LayerSpec {
  const char* name;
  int period;       // samples between firings (44100 / firing Hz)
  int cycles;       // firings in the loop (even: a cycle is two firings)
  float rolloff;    // partial amplitude falls as 1 / order^rolloff
  float burble;     // weight of the half orders (uneven firing)
  float roughness;  // combustion noise on each firing
  float cutoffHz;   // highest partial
  float peak;
};

ClipPtr MakeLayer(const LayerSpec& s) {
  const float rate = static_cast<float>(kEffectRate);
  const int cycle = 2 * s.period;
  const float halfOrderHz = rate / static_cast<float>(cycle);
  const int partials = std::min(96, static_cast<int>(s.cutoffHz / halfOrderHz));

  // One engine cycle by adding its partials. Every partial makes whole
  // turns in the cycle, so an exact table of one turn in `cycle` steps
  // serves them all; the phase offset goes in as sine and cosine parts (the
  // cycle is a multiple of 4, so the cosine is the table a quarter on).
  std::vector<float> turn(static_cast<size_t>(cycle));
  for (int j = 0; j < cycle; ++j)
    turn[static_cast<size_t>(j)] =
        static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * j / cycle));
  std::vector<float> shape(static_cast<size_t>(cycle), 0.0f);
  Noise phases(0x51f15eedu + static_cast<uint32_t>(s.period));
  for (int k = 1; k <= partials; ++k) {
    const float order = 0.5f * static_cast<float>(k);
    float a = 1.0f / std::pow(order, s.rolloff);
    if (k % 2 == 1) a *= s.burble;
    const float phi = phases.Next();
    const float sinPart = a * SinCycles(phi + 0.25f), cosPart = a * SinCycles(phi);
    int j = 0, q = cycle / 4;
    for (int i = 0; i < cycle; ++i) {
      shape[static_cast<size_t>(i)] +=
          sinPart * turn[static_cast<size_t>(j)] + cosPart * turn[static_cast<size_t>(q)];
      if ((j += k) >= cycle) j -= cycle;
      if ((q += k) >= cycle) q -= cycle;
    }
  }
  Normalize(shape, 1.0f);

  const int frames = s.period * s.cycles;
  // Combustion noise that repeats with the loop, band-limited and pulsed
  // with each firing.
  std::vector<float> noiseTable(static_cast<size_t>(frames));
  Noise noise(0xc0ffee11u + static_cast<uint32_t>(s.period));
  for (float& n : noiseTable) n = noise.Next();
  Biquad band =
      Biquad::BandPass(std::min(4.0f * rate / static_cast<float>(s.period), 2500.0f), 0.7f, rate);
  std::vector<float> rough = SettledLoop(
      frames, 2, [&](int i) { return band.Process(noiseTable[static_cast<size_t>(i)]); });

  std::vector<float> out(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const float firing = static_cast<float>(i % s.period) / static_cast<float>(s.period);
    const float lobe = 0.5f + 0.5f * SinCycles(firing + 0.25f);
    const float pulse = lobe * lobe * lobe;
    // A slow swell, three times round the loop, keeps it from sounding static.
    const float swell =
        1.0f + 0.05f * SinCycles(3.0f * static_cast<float>(i) / static_cast<float>(frames));
    out[static_cast<size_t>(i)] = swell * (shape[static_cast<size_t>(i % cycle)] +
                                           s.roughness * pulse * rough[static_cast<size_t>(i)]);
  }
  Normalize(out, s.peak);
  return AudioClip::FromFloat(s.name, out, kEffectRate);
}

// Firing rates: idle 25 Hz, low 42 Hz, medium 70 Hz, high 110 Hz.
constexpr LayerSpec kIdle{"engine_idle", 1764, 24, 1.1f, 0.6f, 0.9f, 1800.0f, 0.8f};
constexpr LayerSpec kLow{"engine_low", 1050, 40, 1.0f, 0.45f, 0.7f, 2600.0f, 0.8f};
constexpr LayerSpec kMedium{"engine_medium", 630, 68, 0.9f, 0.35f, 0.6f, 4000.0f, 0.8f};
constexpr LayerSpec kHigh{"engine_high", 400, 110, 0.8f, 0.25f, 0.5f, 6000.0f, 0.8f};
// Off throttle: darker, more uneven, quieter.
constexpr LayerSpec kLowOff{"engine_low_off", 1050, 40, 1.5f, 0.9f, 1.2f, 1500.0f, 0.45f};
constexpr LayerSpec kMediumOff{"engine_medium_off", 630, 68, 1.4f, 0.8f, 1.1f, 2200.0f, 0.45f};
constexpr LayerSpec kHighOff{"engine_high_off", 400, 110, 1.3f, 0.7f, 1.0f, 3200.0f, 0.45f};
}  // namespace

std::vector<ClipRecipe> EngineSoundRecipes() {
  return {
      {"engine_idle", true, [] { return MakeLayer(kIdle); }},
      {"engine_low", true, [] { return MakeLayer(kLow); }},
      {"engine_medium", true, [] { return MakeLayer(kMedium); }},
      {"engine_high", true, [] { return MakeLayer(kHigh); }},
      {"engine_low_off", true, [] { return MakeLayer(kLowOff); }},
      {"engine_medium_off", true, [] { return MakeLayer(kMediumOff); }},
      {"engine_high_off", true, [] { return MakeLayer(kHighOff); }},
  };
}

}  // namespace engine::audio_detail
