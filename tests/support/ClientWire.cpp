/*
 * Builds Quake client packets byte by byte and splits a received data packet into header and
 * payload. Control requests come from controlRequest and sequenced packets from datagram, while
 * the small message builders return bare payload bytes that concat can join and datagram can wrap.
 * Header numbers go out high byte first. No state is kept between calls.
 */
#include "support/ClientWire.h"

namespace clientWire {

namespace {
void appendBigEndian(Bytes& out, uint32_t value, int size) {
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t readBigEndian(const Bytes& bytes, size_t offset, int size) {
    uint32_t value = 0;
    // at() throws when the bytes run out, so a short packet cannot cause a read past its end.
    for (int i = 0; i < size; ++i) value = value << 8 | bytes.at(offset + static_cast<size_t>(i));
    return value;
}
}  // namespace

Bytes controlRequest(uint8_t code, const std::string& game, uint8_t version) {
    // Bytes 2 and 3 hold the place of the total length, known only once the rest is in: 12 with
    // the default name, from 5 + 5 + 1 + 1.
    Bytes out = {0x80, 0x00, 0, 0, code};
    out.insert(out.end(), game.begin(), game.end());
    out.push_back(0);
    out.push_back(version);
    out[2] = static_cast<uint8_t>(out.size() >> 8);
    out[3] = static_cast<uint8_t>(out.size());
    return out;
}

Bytes serverInfoQuery() { return controlRequest(2); }
Bytes connectRequest() { return controlRequest(1); }

Bytes proQuakeConnectRequest() {
    Bytes out = concat({controlRequest(1), Bytes{1, 34, 0, 0, 0, 0, 0}});
    // The seven added bytes outdate the length controlRequest wrote: 12 becomes 19, which still
    // fits the low byte.
    out[3] = static_cast<uint8_t>(out.size());
    return out;
}

Bytes datagram(uint16_t flags, uint32_t sequence, const Bytes& payload) {
    Bytes out;
    appendBigEndian(out, flags, 2);
    // The length counts the 8 header bytes too, so an empty payload gives 8.
    appendBigEndian(out, static_cast<uint32_t>(payload.size() + 8), 2);
    appendBigEndian(out, sequence, 4);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

Bytes reliable(uint32_t sequence, const Bytes& payload) { return datagram(0x0009, sequence, payload); }

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes nop() { return {1}; }
Bytes disconnect() { return {2}; }

Bytes command(const std::string& text) {
    Bytes out = {4};
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    return out;
}

Bytes move(std::array<uint8_t, 3> angles, const Bytes& moves, uint8_t buttons, uint8_t impulse) {
    // Unlike the header numbers, the float after code 3 goes low byte first: 0x3fb8b3e8.
    const Bytes codeAndTime = {3, 0xe8, 0xb3, 0xb8, 0x3f};  // the echoed time is 1.443
    return concat({codeAndTime, Bytes(angles.begin(), angles.end()), moves, Bytes{buttons, impulse}});
}

Bytes ackFor(uint32_t sequence) {
    return {0x00, 0x02, 0x00, 0x08, uint8_t(sequence >> 24), uint8_t(sequence >> 16), uint8_t(sequence >> 8),
            uint8_t(sequence)};
}

Data readData(const Bytes& bytes) {
    Data data;
    // Too short for a header: the result stays zero with an empty payload.
    if (bytes.size() < 8) return data;
    data.flags = static_cast<uint16_t>(readBigEndian(bytes, 0, 2));
    data.length = static_cast<uint16_t>(readBigEndian(bytes, 2, 2));
    data.sequence = readBigEndian(bytes, 4, 4);
    data.payload.assign(bytes.begin() + 8, bytes.end());
    return data;
}

}  // namespace clientWire
