/*
 * Builds floats and strings from the cursor's bounded reads; the float's bits are copied with
 * memcpy, which keeps to the aliasing rules.
 */
#include "base/ByteCursor.h"

#include <cstring>

float ByteCursor::readFloat() {
    const uint32_t bits = readLong(false);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string ByteCursor::readString() {
    std::string text;
    while (at < size) {
        const uint8_t byte = readByte();
        if (byte == 0) return text;
        text.push_back(static_cast<char>(byte));
    }
    at = size + 1;
    return text;
}
