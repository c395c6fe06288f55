#pragma once

#include <cstdint>

// The low `bits` bits (1 to 32) of value truncated toward zero, as the
// two's-complement integer would hold them; 0 for NaN and the infinities.
// Defined for every double, where a plain float-to-int conversion is not.
uint32_t lowBitsOfTruncated(double value, int bits);
