#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "support/UdpPeer.h"

// Datagrams as a Quake client writes them, and the reading of what the link
// sends back. Written from the wire layouts, independently of the link.
namespace clientWire {

Bytes controlRequest(uint8_t code, const std::string& game = "QUAKE", uint8_t version = 3);
Bytes serverInfoQuery();
Bytes connectRequest();
// The connect request of DarkPlaces: ProQuake's mod 1, version 3.4, no flags
// and no password after the protocol version.
Bytes proQuakeConnectRequest();

Bytes datagram(uint16_t flags, uint32_t sequence, const Bytes& payload);
Bytes reliable(uint32_t sequence, const Bytes& payload);  // flags 0x0009
Bytes concat(std::initializer_list<Bytes> parts);

Bytes nop();
Bytes disconnect();
Bytes command(const std::string& text);
Bytes move(std::array<uint8_t, 3> angles, const Bytes& moves, uint8_t buttons, uint8_t impulse);

// The link's acknowledgement: 00 02 00 08 00 00 00 07 for sequence 7.
Bytes ackFor(uint32_t sequence);

// A data datagram taken apart.
struct Data {
    uint16_t flags = 0;
    uint16_t length = 0;
    uint32_t sequence = 0;
    Bytes payload;
};
Data readData(const Bytes& bytes);

}  // namespace clientWire
