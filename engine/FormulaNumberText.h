#pragma once

#include <cstdint>
#include <string>

namespace tomelet {

// How formula results are written, with the current decimal symbol. Both take the value at
// 18 significant digits first, the precision of the formula's values.

// A whole number below 10^18 in magnitude as both writers write it: `decimals` > 0 zeros
// after the decimal symbol (at most 18), none for 0 or less.
std::string writeFormulaWhole(std::int64_t value, int decimals);

// Fixed notation with exactly `decimals` decimals (0 to 18, clamped), halves rounded away
// from zero.
std::string writeFormulaFixed(long double value, int decimals);

// The shorter of plain and scientific notation with up to 18 significant digits and no
// trailing zeros: "2.5", "1E20", "1.5E-7". Plain notation serves from 0.00001 up to 18
// digits before the decimal symbol.
std::string writeFormulaGeneral(long double value);

} // namespace tomelet
