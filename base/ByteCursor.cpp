#include "base/ByteCursor.h"

#include <cstring>

uint32_t ByteCursor::readLong(bool networkOrder) {
    const uint32_t low = readShort(false);
    const uint32_t high = readShort(false);
    const uint32_t value = high << 16 | low;
    if (!networkOrder) return value;
    return (value & 0xFFu) << 24 | (value & 0xFF00u) << 8 | (value >> 8 & 0xFF00u) | value >> 24;
}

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
