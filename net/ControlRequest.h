#pragma once

#include <cstdint>
#include <vector>

// One datagram received on the control port, read as far as acceptance needs
// it, and the reply the port sends back for it.
class ControlRequest {
public:
    static constexpr uint16_t CONTROL_PORT = 26000;
    static constexpr int32_t CONTROL_BUFFER_SIZE = 2000;
    static constexpr uint8_t REQUEST_CONNECT = 1;
    static constexpr uint8_t REQUEST_SERVER_INFO = 2;
    static constexpr uint8_t REPLY_ACCEPT = 0x81;
    static constexpr uint8_t REPLY_SERVER_INFO = 0x83;
    static constexpr uint8_t CONTROL_PROTOCOL_VERSION = 3;
    static constexpr uint8_t MOD_PROQUAKE = 1;

    enum class Kind { IGNORED, SERVER_INFO, CONNECT };

    // Reads count received bytes, never more, and at most CONTROL_BUFFER_SIZE
    // of them, as the port receives them. Anything but a Quake request
    // of protocol version 3 with a known code is IGNORED.
    ControlRequest(const uint8_t* bytes, int32_t count);

    Kind kind() const { return requestKind; }
    // A connect request that goes on after the version with ProQuake's mod
    // byte, as DarkPlaces and the ProQuake clients send it; quakespasm and
    // the clients built on it stop at the version.
    bool announcesProQuake() const { return proQuake; }
    // The reply's bytes: the server information, or for a connect the accept
    // naming acceptPort; none for an ignored datagram.
    std::vector<uint8_t> reply(uint16_t acceptPort = 0) const;

private:
    Kind requestKind = Kind::IGNORED;
    bool proQuake = false;
};
