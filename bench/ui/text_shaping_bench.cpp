// Shaping and laying out one 200-character Arabic line (HarfBuzz joining
// forms, FriBidi order, the fallback face), against a Latin line of the
// same length on the plain path. The glyphs are in the atlas after the
// first round, so the figure is the layout itself; a UI Text that does not
// change keeps its layout and pays none of it.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/render/font.h"
#include "engine/render/rich_text.h"
#include "engine/render/text_layout.h"

using namespace engine;

namespace {

std::string Line(const std::string& word, size_t chars) {
  std::string out;
  while (DecodeUtf8(out).size() + DecodeUtf8(word).size() + 1 <= chars) out += word + " ";
  while (DecodeUtf8(out).size() < chars) out += ".";
  return out;
}

void Layout(benchmark::State& state, const std::string& text) {
  FontPtr font = Font::Default();
  if (!font) {
    state.SkipWithError("no default font");
    return;
  }
  TextSettings s;
  s.base.size = 24.0f;
  const Rect box{0, 0, 4000, 60};
  LayoutText(*font, text, s, box);  // glyphs into the atlas
  for (auto _ : state) benchmark::DoNotOptimize(LayoutText(*font, text, s, box));
  state.counters["chars"] = static_cast<double>(DecodeUtf8(text).size());
}

void ArabicLine200(benchmark::State& state) { Layout(state, Line("مرحبا بكم في السباق", 200)); }
void LatinLine200(benchmark::State& state) { Layout(state, Line("Welcome to the race", 200)); }

}  // namespace

BENCHMARK(ArabicLine200)->Unit(benchmark::kMicrosecond);
BENCHMARK(LatinLine200)->Unit(benchmark::kMicrosecond);
