# RACER_SIMD=OFF builds the engine's four-lane paths as their scalar twins
# (RACER_NO_SIMD), as on a target without SSE: every such path gives the
# same floats either way, and CI runs the suite on both builds.
option(RACER_SIMD "Use the engine's SSE paths where the compiler offers SSE" ON)
if(NOT RACER_SIMD)
  add_compile_definitions(RACER_NO_SIMD)
endif()
