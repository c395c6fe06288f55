/*
 * Assembles Quake demo files, and the server messages in them, as little-endian bytes. The wire
 * functions each return a run of bytes, concat joins such runs into the messages of one block, and
 * SyntheticDemo puts size and view angles before them and appends the result to its content.
 * Blocks land in the file in the order of the calls, and nothing checks that they make sense
 * together, which is what lets a test build broken demos.
 */
#include "support/SyntheticDemo.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

void appendLong(Bytes& out, uint32_t value) {
    // The low byte goes first: 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void appendFloat(Bytes& out, float value) {
    uint32_t bits;
    // The float's bits are copied, not its value converted: 1.0f is 0x3F800000 and is written as
    // 00 00 80 3F.
    std::memcpy(&bits, &value, sizeof bits);
    appendLong(out, bits);
}

}  // namespace

SyntheticDemo::SyntheticDemo(const std::string& header) : content(header.begin(), header.end()) {}

SyntheticDemo& SyntheticDemo::block(const Bytes& messages, float pitch, float yaw, float roll) {
    // The size counts the message bytes only, not the twelve bytes of angles between the two.
    appendLong(content, static_cast<uint32_t>(messages.size()));
    appendFloat(content, pitch);
    appendFloat(content, yaw);
    appendFloat(content, roll);
    content.insert(content.end(), messages.begin(), messages.end());
    return *this;
}

SyntheticDemo& SyntheticDemo::raw(const Bytes& bytes) {
    content.insert(content.end(), bytes.begin(), bytes.end());
    return *this;
}

SyntheticDemo& SyntheticDemo::rawSize(int32_t size) {
    // The cast keeps the bits of a negative size, so -1 is written as four FF bytes.
    appendLong(content, static_cast<uint32_t>(size));
    return *this;
}

bool SyntheticDemo::writeTo(const std::string& path) const {
    // The path is UTF-8, as everywhere in the program, on Windows too.
    std::ofstream out(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    return static_cast<bool>(out);
}

namespace wire {

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes text(const std::string& value) {
    Bytes out(value.begin(), value.end());
    out.push_back(0);
    return out;
}

// Only the low 16 bits are kept, low byte first; a negative value comes out in two's complement,
// -8 as F8 FF.
Bytes shortValue(int value) { return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)}; }

Bytes floatValue(float value) {
    Bytes out;
    appendFloat(out, value);
    return out;
}

// The first byte of a message is its type. Messages carry no length, so a reader relies on the
// type to know where the next one starts.
Bytes timeMessage(float seconds) { return concat({{7}, floatValue(seconds)}); }

Bytes printMessage(const std::string& value) { return concat({{8}, text(value)}); }

Bytes serverInfo(const std::string& level, const std::vector<std::string>& models,
                 const std::vector<std::string>& sounds, int32_t protocol, uint32_t flags) {
    Bytes out = {11};
    appendLong(out, protocol);
    if (protocol == 999) appendLong(out, flags);
    out.push_back(1);  // max clients
    out.push_back(0);  // game type
    out = concat({out, text(level)});
    for (const std::string& model : models) out = concat({out, text(model)});
    // An empty name ends a list, so this NUL follows the last name's own; an empty list is this
    // byte alone.
    out.push_back(0);
    for (const std::string& sound : sounds) out = concat({out, text(sound)});
    out.push_back(0);
    return out;
}

Bytes signOnNum(int stage) { return {25, static_cast<uint8_t>(stage)}; }

Bytes setView(int entity) { return concat({{5}, shortValue(entity)}); }

Bytes intermission() { return {30}; }

Bytes disconnect() { return {2}; }

Bytes entityOrigin(int entity, float x, float y, float z, float yawDegrees) {
    // flags: more flags, x, y, z, yaw; wide entity in the second byte
    const uint8_t first = 0x80 | 0x01 | 0x02 | 0x04 | 0x08 | 0x10;
    const uint8_t second = 0x40;
    // Positions travel as eighths of a unit in 16 bits: 24 becomes 192, and values must lie from
    // -4096 to just below 4096.
    const auto coordinate = [](float value) { return shortValue(static_cast<int>(value * 8)); };
    // A full turn is 256 steps, so 90 degrees becomes 64. Going through int lets a negative angle
    // wrap: -90 gives -64, stored as 192.
    const uint8_t yaw = static_cast<uint8_t>(static_cast<int>(yawDegrees * 256 / 360));
    // The protocol puts the yaw between y and z, so this order is not free to change.
    return concat({{first, second}, shortValue(entity), coordinate(x), coordinate(y), {yaw}, coordinate(z)});
}

}  // namespace wire

SyntheticDemo sampleDemo(int blockCount) {
    SyntheticDemo demo("-1\n");
    demo.block(wire::concat({wire::printMessage("Pivora sample\n"),
                             wire::serverInfo("sample", {"maps/sample.bsp", "progs/player.mdl"}, {"misc/null.wav"}),
                             wire::signOnNum(1)}));
    demo.block(wire::concat({wire::setView(1), wire::signOnNum(2)}));
    demo.block(wire::signOnNum(3));
    for (int i = 0; i < blockCount; ++i) {
        // With 40 blocks the times run from 1.5 to 5.4 s, and the intermission follows at 5.5 s.
        // The player moves 16 units a block, ending at x = 624.
        const float time = 1.5f + 0.1f * static_cast<float>(i);
        demo.block(wire::concat({wire::timeMessage(time), wire::entityOrigin(1, 16.0f * i, 0, 24, 90)}), 0, 90, 0);
    }
    demo.block(wire::concat({wire::timeMessage(1.5f + 0.1f * blockCount), wire::intermission()}));
    demo.block(wire::disconnect());
    return demo;
}

SyntheticDemo twoLevelSampleDemo() {
    SyntheticDemo demo("-1\n");
    for (const std::string level : {"one", "two"}) {
        // Message 9 hands the client a console command; this one ends level one before the next
        // server info.
        if (level == "two") demo.block({9, 'r', 'e', 'c', 'o', 'n', 'n', 'e', 'c', 't', '\n', 0});
        demo.block(wire::concat({wire::serverInfo(level, {"maps/" + level + ".bsp", "progs/player.mdl"}, {}),
                                 wire::signOnNum(1)}));
        demo.block(wire::concat({wire::setView(1), wire::signOnNum(2)}));
        // Level two's clock starts below the 2.4 s at which level one stopped, so time runs
        // backwards across the change.
        demo.block(level == "one" ? wire::signOnNum(3) : wire::concat({wire::timeMessage(1.0f), wire::signOnNum(3)}));
        const float first = level == "one" ? 1.5f : 1.1f;
        const int count = level == "one" ? 10 : 20;
        for (int i = 0; i < count; ++i) {
            demo.block(wire::concat({wire::timeMessage(first + 0.1f * static_cast<float>(i)),
                                     wire::entityOrigin(1, 16.0f * i, 0, 24, 90)}));
        }
    }
    demo.block(wire::disconnect());
    return demo;
}
