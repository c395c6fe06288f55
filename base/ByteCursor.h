#pragma once

#include <cstdint>
#include <string>

// A read position over bytes it does not own and never changes. Reads never
// step outside them: past the end they yield zeros and the position still
// advances (stopping one beyond the end), so a parse loop over the bytes ends.
// Integers are little-endian unless networkOrder is asked for.
class ByteCursor {
public:
    ByteCursor(const uint8_t* data, int32_t size, int32_t position = 0)
        : data(data), size(size > 0 ? size : 0), at(position) {}

    uint8_t readByte() {
        // One unsigned comparison tells a position inside the bytes, the
        // case of every byte but the last reads of a cut-off message.
        if (static_cast<uint32_t>(at) < static_cast<uint32_t>(size)) return data[at++];
        if (at <= size) ++at;
        return 0;
    }
    uint16_t readShort(bool networkOrder = false) {
        const uint16_t first = readByte();
        const uint16_t second = readByte();
        return networkOrder ? static_cast<uint16_t>(first << 8 | second) : static_cast<uint16_t>(second << 8 | first);
    }
    uint32_t readLong(bool networkOrder = false) {
        const uint32_t low = readShort(false);
        const uint32_t high = readShort(false);
        const uint32_t value = high << 16 | low;
        if (!networkOrder) return value;
        return (value & 0xFFu) << 24 | (value & 0xFF00u) << 8 | (value >> 8 & 0xFF00u) | value >> 24;
    }
    float readFloat();
    // Bytes up to a NUL; without one, up to the end, which then counts as read.
    std::string readString();

    int32_t position() const { return at; }
    bool atEnd() const { return at >= size; }

private:
    const uint8_t* data;
    int32_t size;
    int32_t at;
};
