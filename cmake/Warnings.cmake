# Warnings are errors in the project's own targets; third-party headers are
# included as system headers so they do not trip them.
function(racer_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-missing-field-initializers
    # GCC 12 reports false overlaps inside std::string concatenation.
    -Wno-restrict)
  if(RACER_SANITIZE)
    # The sanitizers' instrumentation makes GCC see uninitialised reads in
    # standard library internals (std::function inside std::regex).
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
endfunction()
