#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// One datagram as the test client received it.
struct Received {
    Bytes bytes;
    std::string address;
    uint16_t port = 0;
};

// The test's own UDP endpoint, playing the game client. Plain sockets (BSD
// or Winsock), so it shares no code with the link under test; every receive
// has a time limit.
class UdpPeer {
public:
    // Binds to address (any local address when empty) and a free port.
    explicit UdpPeer(const std::string& address = "");
    ~UdpPeer();
    UdpPeer(const UdpPeer&) = delete;
    UdpPeer& operator=(const UdpPeer&) = delete;

    bool sendTo(const std::string& address, uint16_t port, const Bytes& bytes) const;
    // Waits at most timeoutMs for one datagram; false when none came.
    bool receive(Received& datagram, int timeoutMs = 5000) const;
    uint16_t port() const;

private:
    // A socket is an int on POSIX systems and a pointer-sized SOCKET on Windows.
#ifdef _WIN32
    using Handle = uintptr_t;
#else
    using Handle = int;
#endif
    Handle handle() const;
    intptr_t socketFd = -1;
};
