#pragma once

#include <cstdint>

#include "messages/ProtocolFormat.h"
#include "net/ClientInput.h"

// The header of one received client datagram and what the receiver has to do
// with it; decode() fills a ClientInput from the datagram's message.
struct ClientDatagram {
    static constexpr uint8_t CLIENT_DISCONNECT = 2;
    static constexpr uint8_t CLIENT_MOVE = 3;
    static constexpr uint8_t CLIENT_COMMAND = 4;

    uint16_t flags = 0;
    uint32_t sequence = 0;
    bool disconnect = false;

    // Reliable data (exactly 0x0001 or 0x0009) is acknowledged, unless it
    // carries a disconnect, which ends the link first.
    bool needsAck() const;

    // Reads count received bytes, never more: bytes a field lacks read as
    // zero. Writes only the input fields of the message found; a disconnect
    // leaves the input untouched. A move's view angles are in the angle size
    // of the protocol the client signed on with.
    static ClientDatagram decode(const uint8_t* bytes, int32_t count, ClientInput& input,
                                 const ProtocolFormat& format = {});
};
