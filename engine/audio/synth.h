#pragma once
// Small sound-synthesis kit for the game's own clips: oscillators, noise,
// filters, envelopes and a loop buffer. Deterministic: the same recipe gives
// the same samples on every run. Samples are float, nominally -1..1.
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine::synth {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTwoPi = 6.28318530717959f;

// The sine table behind SinCycles: one turn in kSineTableSize steps, plus
// the first entry again at the end.
inline constexpr int kSineTableSize = 4096;
const float* SineTable();

// sin(2π·phase) from a table (phase in cycles, |phase| below 2^31).
inline float SinCycles(float phase) {
  float p = phase - static_cast<float>(static_cast<int>(phase));
  if (p < 0.0f) p += 1.0f;
  const float x = p * static_cast<float>(kSineTableSize);
  int i = static_cast<int>(x);
  if (i >= kSineTableSize) i = kSineTableSize - 1;
  const float f = x - static_cast<float>(i);
  const float* t = SineTable();
  return t[i] + f * (t[i + 1] - t[i]);
}
// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
float NoteHz(float midiNote);

// White noise in -1..1 from a fixed seed.
class Noise {
 public:
  explicit Noise(uint32_t seed = 0x9e3779b9u) : state_(seed ? seed : 1u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) * (2.0f / 4294967295.0f) - 1.0f;
  }

 private:
  uint32_t state_;
};

// One-pole smoothing filter; `cutoffHz` sets how fast it follows.
class OnePole {
 public:
  OnePole(float cutoffHz, float rate) { SetCutoff(cutoffHz, rate); }
  void SetCutoff(float cutoffHz, float rate) { a_ = 1.0f - std::exp(-kTwoPi * cutoffHz / rate); }
  float LowPass(float x) { return z_ += a_ * (x - z_); }
  float HighPass(float x) { return x - LowPass(x); }

 private:
  float a_ = 1.0f;
  float z_ = 0.0f;
};

// Second-order filter (the usual cookbook forms).
class Biquad {
 public:
  static Biquad LowPass(float hz, float q, float rate);
  static Biquad HighPass(float hz, float q, float rate);
  static Biquad BandPass(float hz, float q, float rate);
  // New band, same state: for sweeps.
  void SetBandPass(float hz, float q, float rate);
  float Process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Band-limited sawtooth and square by polynomial smoothing of the steps;
// `phase` advances by hz/rate each sample.
class Oscillator {
 public:
  float Saw(float hz, float rate);
  float Square(float hz, float rate, float width = 0.5f);
  float Triangle(float hz, float rate);
  float Sine(float hz, float rate);

 private:
  float Advance(float dt) {
    const float p = phase_;
    phase_ += dt;
    if (phase_ >= 1.0f) phase_ -= 1.0f;  // dt stays below 1 (below Nyquist)
    return p;
  }
  float phase_ = 0.0f;
};

// Attack, then exponential decay with `decaySeconds` time constant; 0 before
// the start.
float AttackDecay(float t, float attackSeconds, float decaySeconds);

// The same envelope sample by sample, with one multiply per sample.
class Envelope {
 public:
  Envelope(float attackSeconds, float decaySeconds, float rate)
      : attackStep_(attackSeconds > 0.0f ? 1.0f / (attackSeconds * rate) : 1.0f),
        decay_(std::exp(-1.0f / (decaySeconds * rate))) {}
  float Next() {
    const float v = level_;
    if (rising_) {
      level_ += attackStep_;
      if (level_ >= 1.0f) {
        level_ = 1.0f;
        rising_ = false;
      }
    } else {
      level_ *= decay_;
    }
    return v;
  }

 private:
  float attackStep_;
  float decay_;
  float level_ = 0.0f;
  bool rising_ = true;
};

// exp(-t / seconds) sample by sample.
class Decay {
 public:
  Decay(float seconds, float rate) : k_(std::exp(-1.0f / (seconds * rate))) {}
  float Next() {
    const float v = level_;
    level_ *= k_;
    return v;
  }

 private:
  float k_;
  float level_ = 1.0f;
};

// A loop of `frames` samples. Sounds added past the end carry on from the
// start, so notes held over the loop point have no seam.
class LoopBuffer {
 public:
  explicit LoopBuffer(int frames) : samples_(static_cast<size_t>(frames), 0.0f) {}
  int frames() const { return static_cast<int>(samples_.size()); }
  void Add(long index, float value) {
    const long n = static_cast<long>(samples_.size());
    if (index >= n) index = index < 2 * n ? index - n : index % n;
    if (index < 0) index = (index % n + n) % n;
    samples_[static_cast<size_t>(index)] += value;
  }
  std::vector<float>& samples() { return samples_; }

 private:
  std::vector<float> samples_;
};

// Takes out a constant offset (a pulse wave's, say). On a loop the mean is
// the offset of every turn, so the seam stays closed.
void RemoveMean(std::vector<float>& samples);
// Scales so the largest magnitude is `peak` (silence stays silence).
void Normalize(std::vector<float>& samples, float peak);
// Short linear fades at both ends of a one-shot, so it starts and ends at 0.
void FadeEdges(std::vector<float>& samples, int fadeInFrames, int fadeOutFrames);
// A loop made by a generator whose input repeats every `frames` samples but
// which holds filter state: the generator runs `passes` times round the loop
// and the last pass is kept, so the end flows into the start.
template <class Generator>
std::vector<float> SettledLoop(int frames, int passes, Generator&& next) {
  std::vector<float> out(static_cast<size_t>(frames));
  for (int p = 0; p < passes; ++p)
    for (int i = 0; i < frames; ++i) {
      const float s = next(i);
      if (p == passes - 1) out[static_cast<size_t>(i)] = s;
    }
  return out;
}

}  // namespace engine::synth
