// The benchmarks' main: the whole run inside one engine context, so every
// benchmark starts from the same engine a program or a test gets.
#include <benchmark/benchmark.h>

#include "engine/core/engine_context.h"

int main(int argc, char** argv) {
  engine::EngineContext context;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
