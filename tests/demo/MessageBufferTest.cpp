/*
 * Pins down the byte-level behaviour of MessageBuffer: encodings, cursor and length bookkeeping,
 * and limits. A buffer has fixed storage, a length of valid bytes and a cursor shared by reads and
 * writes. Appending moves cursor and length together, so a test that reads back what it wrote must
 * first rewind the cursor.
 */
#include <gtest/gtest.h>

#include <functional>

#include "base/MessageBuffer.h"

namespace {

// Stops at length, since storage spans the whole capacity and has zeros after the data.
std::vector<uint8_t> written(const MessageBuffer& buffer) {
    return {buffer.storage.begin(), buffer.storage.begin() + buffer.length};
}

struct WriteCase {
    const char* name;
    std::function<void(MessageBuffer&)> write;
    std::vector<uint8_t> expected;
};

TEST(MessageBuffer, WritesTheProtocolEncodings) {
    // Both byte orders are needed to tell them apart: 0x8000 in network order and 0x0080 in
    // little-endian order give the same bytes, 80 00. The float 1.0 is 0x3F800000 and goes out low
    // byte first.
    const WriteCase cases[] = {
        {"short 0x8000 network order", [](MessageBuffer& b) { b.writeShort(0x8000, true); }, {0x80, 0x00}},
        {"short 0x0080 network order", [](MessageBuffer& b) { b.writeShort(0x0080, true); }, {0x00, 0x80}},
        {"short 0x0080 little-endian", [](MessageBuffer& b) { b.writeShort(0x0080, false); }, {0x80, 0x00}},
        {"long 1 network order", [](MessageBuffer& b) { b.writeLong(1, true); }, {0, 0, 0, 1}},
        {"long 1 little-endian", [](MessageBuffer& b) { b.writeLong(1, false); }, {1, 0, 0, 0}},
        {"two network shorts", [](MessageBuffer& b) { b.writeShort(2, true); b.writeShort(8, true); },
         {0x00, 0x02, 0x00, 0x08}},
        {"long 0x01020304 network order", [](MessageBuffer& b) { b.writeLong(0x01020304, true); }, {1, 2, 3, 4}},
        {"float 1.0", [](MessageBuffer& b) { b.writeFloat(1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
        {"empty text", [](MessageBuffer& b) { b.writeString(""); }, {0x00}},
        {"text", [](MessageBuffer& b) { b.writeString("ab"); }, {'a', 'b', 0x00}},
        {"byte keeps the low 8 bits", [](MessageBuffer& b) { b.writeByte(0x1FF); }, {0xFF}},
    };
    for (const WriteCase& c : cases) {
        // A fresh buffer for each case, so that neither data nor an overflow mark carries over.
        MessageBuffer buffer(20);
        c.write(buffer);
        EXPECT_EQ(written(buffer), c.expected) << c.name;
        EXPECT_EQ(buffer.cursor, buffer.length) << c.name;
    }
}

TEST(MessageBuffer, ReadsTheProtocolEncodings) {
    MessageBuffer buffer(20);
    // By offset: a short at 0, the float 1.0 at 2, "hi" with its NUL at 6, a lone NUL at 9 and a
    // long at 10.
    const uint8_t bytes[] = {0x80, 0x00, 0x00, 0x00, 0x80, 0x3F, 'h', 'i', 0, 0, 1, 2, 3, 4};
    std::copy(std::begin(bytes), std::end(bytes), buffer.storage.begin());
    // Copying straight into storage bypasses the write methods, so the length has to be set by
    // hand.
    buffer.length = sizeof bytes;

    EXPECT_EQ(buffer.readShort(true), 0x8000);
    buffer.cursor = 0;
    EXPECT_EQ(buffer.readShort(false), 0x0080);
    buffer.cursor = 2;
    EXPECT_EQ(buffer.readFloat(), 1.0f);
    EXPECT_EQ(buffer.readString(), "hi");
    // The text starts at 6 and takes three bytes, because reading consumes the terminator too.
    EXPECT_EQ(buffer.cursor, 9);
    EXPECT_EQ(buffer.readString(), "");  // a lone NUL
    EXPECT_EQ(buffer.cursor, 10);
    EXPECT_EQ(buffer.readLong(true), 0x01020304u);
}

TEST(MessageBuffer, PatchingInsideTheDataKeepsTheLength) {
    MessageBuffer buffer(20);
    for (int i = 0; i < 12; ++i) buffer.writeByte(i);
    // The short covers bytes 2 and 3, inside the 12 already there, so the cursor moves to 4 and
    // the length stays.
    buffer.cursor = 2;
    buffer.writeShort(0x1234, true);
    EXPECT_EQ(buffer.length, 12);
    EXPECT_EQ(buffer.cursor, 4);
    EXPECT_EQ(buffer.storage[2], 0x12);
}

TEST(MessageBuffer, NewBufferIsZeroFilled) {
    MessageBuffer buffer(20);
    EXPECT_EQ(buffer.storage, std::vector<uint8_t>(20, 0));
    EXPECT_EQ(buffer.length, 0);
    EXPECT_EQ(buffer.cursor, 0);
    // A negative capacity counts as zero.
    EXPECT_EQ(MessageBuffer(-5).storage.size(), 0u);
}

TEST(MessageBuffer, CopyToTakesAtMostTheUnreadBytes) {
    struct Case {
        int32_t count;
        int32_t expectedCopied;
    } cases[] = {{1024, 300}, {-1, 300}, {100, 100}, {0, 0}};
    // A count of -1 asks for the whole unread part, and 1024 is cut down to the 300 bytes
    // available.
    for (const Case& c : cases) {
        MessageBuffer source(400);
        for (int i = 0; i < 300; ++i) source.writeByte(i);
        // Writing left the cursor at 300 with nothing unread; rewinding makes the 300 bytes
        // available.
        source.cursor = 0;
        MessageBuffer destination(2000);
        // Two bytes already present show that the copy is appended instead of starting at offset
        // 0.
        destination.writeShort(7);
        EXPECT_EQ(source.copyTo(destination, c.count), c.expectedCopied) << c.count;
        EXPECT_EQ(destination.length, 2 + c.expectedCopied);
        EXPECT_EQ(destination.cursor, 2 + c.expectedCopied);
        EXPECT_EQ(source.cursor, c.expectedCopied);
        // Source byte i holds the low 8 bits of i. For 300 copied bytes the last is 299 & 0xFF =
        // 43, at index 301. With nothing copied there is no such byte to check.
        if (c.expectedCopied > 0) EXPECT_EQ(destination.storage[2 + c.expectedCopied - 1], (c.expectedCopied - 1) & 0xFF);
    }
}

TEST(MessageBuffer, CopyToAtTheEndChangesNothing) {
    MessageBuffer source(10);
    source.writeByte(1);
    MessageBuffer destination(10);
    EXPECT_EQ(source.copyTo(destination, -1), 0);
    EXPECT_EQ(destination.length, 0);
    EXPECT_EQ(source.cursor, 1);
}

// The primitives never leave the storage: reads past it yield zeros, writes
// that do not fit are refused and mark the buffer.
TEST(MessageBuffer, StaysInsideItsStorage) {
    MessageBuffer buffer(3);
    buffer.storage = {'a', 'b', 'c'};
    buffer.length = 3;
    EXPECT_EQ(buffer.readString(), "abc");  // no NUL before the end
    // A cursor past the length is a legal state after running off the end, and the reads below
    // must cope with it.
    EXPECT_GT(buffer.cursor, buffer.length);
    EXPECT_EQ(buffer.readLong(), 0u);
    EXPECT_EQ(buffer.readString(), "");

    MessageBuffer small(3);
    small.writeShort(1);
    EXPECT_FALSE(small.overflowed());
    // One byte is free and two are needed. The write is refused as a whole, so the length stays 2
    // and not 3.
    small.writeShort(2);
    EXPECT_TRUE(small.overflowed());
    EXPECT_EQ(small.length, 2);
    small.writeString("toolong");
    EXPECT_EQ(small.length, 2);

    MessageBuffer destination(4);
    MessageBuffer source(10);
    for (int i = 0; i < 10; ++i) source.writeByte(i);
    source.cursor = 0;
    // Lack of room in the destination is not handled like a large count: instead of copying the
    // four bytes that fit, the call copies none and leaves the source unread.
    EXPECT_EQ(source.copyTo(destination, -1), 0);
    EXPECT_TRUE(destination.overflowed());
    EXPECT_EQ(source.cursor, 0);
}

}  // namespace
