/*
 * Writes a number as whole-number text, rounding first and placing the commas by hand.
 */
#include "race/scoring/number_text.h"

#include <cmath>
#include <cstdio>

std::string FormatN0(double value) {
  if (!std::isfinite(value)) return "0";
  const double rounded = std::round(value);
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.0f", std::fabs(rounded));
  const std::string d(digits);
  // The sign comes from the rounded value, so -0.4 gives "0" and not "-0".
  std::string out = rounded < 0.0 ? "-" : "";
  for (size_t i = 0; i < d.size(); ++i) {
    if (i > 0 && (d.size() - i) % 3 == 0) out += ',';
    out += d[i];
  }
  return out;
}
