/*
 * Carries the wider reads and writes of the buffer over one shared cursor. A read lends the cursor
 * to a short-lived ByteCursor over the whole storage and takes its position back. A write first
 * checks that everything fits, so an overflow leaves cursor and bytes as they were, then advances
 * the cursor and raises the length if it has gone beyond it.
 */
#include "base/MessageBuffer.h"

#include <algorithm>
#include <cstring>

// this->capacity is the clamped member, not the parameter of the same name; it is declared before
// storage and so is set first.
MessageBuffer::MessageBuffer(int32_t capacity)
    : capacity(std::max<int32_t>(capacity, 0)), storage(static_cast<size_t>(this->capacity), 0) {}

uint16_t MessageBuffer::readShort(bool networkOrder) {
    ByteCursor reader = readerAtCursor();
    const uint16_t value = reader.readShort(networkOrder);
    cursor = reader.position();
    return value;
}

uint32_t MessageBuffer::readLong(bool networkOrder) {
    ByteCursor reader = readerAtCursor();
    const uint32_t value = reader.readLong(networkOrder);
    cursor = reader.position();
    return value;
}

float MessageBuffer::readFloat() {
    ByteCursor reader = readerAtCursor();
    const float value = reader.readFloat();
    cursor = reader.position();
    return value;
}

std::string MessageBuffer::readString() {
    ByteCursor reader = readerAtCursor();
    std::string text = reader.readString();
    cursor = reader.position();
    return text;
}

void MessageBuffer::writeLong(uint32_t value, bool networkOrder) {
    // Checked for all four bytes at once, since the two halves alone could leave a value half
    // written.
    if (!fits(4)) {
        writeOverflow = true;
        return;
    }
    if (networkOrder) {
        writeShort(static_cast<int>(value >> 16), true);
        writeShort(static_cast<int>(value & 0xFFFFu), true);
    } else {
        writeShort(static_cast<int>(value & 0xFFFFu), false);
        writeShort(static_cast<int>(value >> 16), false);
    }
}

void MessageBuffer::writeFloat(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    writeLong(bits, false);
}

void MessageBuffer::writeString(const std::string& text) {
    // Counted in 64 bits, NUL included, so a huge text is compared before it is narrowed to
    // int32_t.
    const int64_t needed = static_cast<int64_t>(text.size()) + 1;
    if (needed > capacity || !fits(static_cast<int32_t>(needed))) {
        writeOverflow = true;
        return;
    }
    std::memcpy(storage.data() + cursor, text.data(), text.size());
    storage[static_cast<size_t>(cursor) + text.size()] = 0;
    advanceWrite(static_cast<int32_t>(needed));
}

void MessageBuffer::writeBytes(const uint8_t* bytes, int32_t count) {
    if (count <= 0) return;
    if (!fits(count)) {
        writeOverflow = true;
        return;
    }
    std::memcpy(storage.data() + cursor, bytes, static_cast<size_t>(count));
    advanceWrite(count);
}

int32_t MessageBuffer::copyTo(MessageBuffer& destination, int32_t count) {
    if (cursor < 0) return 0;
    int32_t n = std::min(remaining(), capacity - cursor);
    if (count >= 0 && count < n) n = count;
    if (n <= 0) return 0;
    // Tested before copying, so a full destination leaves the source's cursor in place and the
    // bytes can still be read.
    if (!destination.fits(n)) {
        destination.writeOverflow = true;
        return 0;
    }
    destination.writeBytes(storage.data() + cursor, n);
    cursor += n;
    return n;
}

void MessageBuffer::reserve(int32_t newCapacity) {
    if (newCapacity <= capacity) return;
    storage.resize(static_cast<size_t>(newCapacity), 0);
    capacity = newCapacity;
}

void MessageBuffer::clear() {
    cursor = 0;
    length = 0;
    writeOverflow = false;
}
