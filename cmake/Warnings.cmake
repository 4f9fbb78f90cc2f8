# Warnings are errors in the project's own targets; third-party headers are
# included as system headers so they do not trip them.
function(racer_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-missing-field-initializers
    # GCC 12 reports false overlaps inside std::string concatenation.
    -Wno-restrict)
endfunction()
