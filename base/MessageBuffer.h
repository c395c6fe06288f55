#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/ByteCursor.h"

// A fixed-capacity, zero-filled byte array with one cursor and the primitive
// encodings of the Quake protocol. Message contents are little-endian; the
// datagram headers use the networkOrder flag of the 16- and 32-bit primitives.
//
// The primitives never step outside the storage: a read past the end yields
// zero bytes (and still advances the cursor, so parse loops end), and a write
// that would not fit writes nothing and marks the buffer as overflowed.
class MessageBuffer {
public:
    explicit MessageBuffer(int32_t capacity);
    virtual ~MessageBuffer() = default;
    MessageBuffer(const MessageBuffer&) = default;
    MessageBuffer& operator=(const MessageBuffer&) = default;
    MessageBuffer(MessageBuffer&&) = default;
    MessageBuffer& operator=(MessageBuffer&&) = default;

    uint8_t readByte() {
        ByteCursor reader = readerAtCursor();
        const uint8_t value = reader.readByte();
        cursor = reader.position();
        return value;
    }
    uint16_t readShort(bool networkOrder = false);
    uint32_t readLong(bool networkOrder = false);
    float readFloat();
    std::string readString();

    void writeByte(int value) {
        if (!fits(1)) {
            writeOverflow = true;
            return;
        }
        storage[static_cast<size_t>(cursor)] = static_cast<uint8_t>(value);
        advanceWrite(1);
    }
    void writeShort(int value, bool networkOrder = false) {
        if (!fits(2)) {
            writeOverflow = true;
            return;
        }
        const uint8_t low = static_cast<uint8_t>(value);
        const uint8_t high = static_cast<uint8_t>(value >> 8);
        writeByte(networkOrder ? high : low);
        writeByte(networkOrder ? low : high);
    }
    void writeLong(uint32_t value, bool networkOrder = false);
    void writeFloat(float value);
    void writeString(const std::string& text);

    // Appends up to count unread bytes (-1: all of them) to the destination at
    // its cursor. Returns the number of bytes copied.
    virtual int32_t copyTo(MessageBuffer& destination, int32_t count);
    // Appends count bytes at the cursor, or marks an overflow when they do not fit.
    void writeBytes(const uint8_t* bytes, int32_t count);

    // True once a write did not fit; the bytes written then are incomplete.
    bool overflowed() const { return writeOverflow; }
    // Grows the storage (zero-filled) to at least newCapacity bytes.
    void reserve(int32_t newCapacity);
    // Rewinds for a fresh write: cursor, length and the overflow mark cleared.
    void clear();
    // Number of unread bytes between the cursor and the length.
    int32_t remaining() const { return cursor < length ? length - cursor : 0; }
    // A reader over the first `length` bytes, from the start.
    ByteCursor reader() const { return ByteCursor(storage.data(), length); }

    int32_t cursor = 0;
    int32_t capacity = 0;
    int32_t length = 0;
    float viewAngles[3] = {0, 0, 0};
    std::vector<uint8_t> storage;

private:
    // The buffer's own reads see the whole storage, from its cursor.
    ByteCursor readerAtCursor() const { return ByteCursor(storage.data(), capacity, cursor); }
    bool fits(int32_t count) const { return cursor >= 0 && count <= capacity - cursor; }
    void advanceWrite(int32_t count) {
        cursor += count;
        if (cursor > length) length = cursor;
    }
    bool writeOverflow = false;
};
