#include "messages/lowBitsOfTruncated.h"

#include <cmath>

uint32_t lowBitsOfTruncated(double value, int bits) {
    if (!std::isfinite(value)) return 0;
    const double modulus = std::ldexp(1.0, bits);
    // fmod is exact, so the remainder is the true one even for values far
    // beyond any integer type; it keeps the sign of the truncated value.
    double remainder = std::fmod(std::trunc(value), modulus);
    if (remainder < 0) remainder += modulus;
    return static_cast<uint32_t>(remainder);
}
