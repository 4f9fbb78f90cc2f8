#pragma once
// Number texts that never depend on the machine's locale.
#include <string>

// "N0": rounded to a whole number (halves away from zero), comma groups of
// three digits: 18000 → "18,000", -1234.5 → "-1,235".
std::string FormatN0(double value);
