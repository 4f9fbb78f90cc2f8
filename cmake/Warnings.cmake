# Warnings are errors in the project's own targets; third-party headers are
# included as system headers so they do not trip them.
function(racer_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    -Wno-missing-field-initializers)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 reports false overlaps inside std::string concatenation.
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  # The fuzz build (clang) warns as it likes; the gcc build is the gate.
  if(NOT RACER_FUZZ)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(RACER_SANITIZE)
    # The sanitizers' instrumentation makes GCC see uninitialised reads in
    # standard library internals (std::function inside std::regex).
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
endfunction()
