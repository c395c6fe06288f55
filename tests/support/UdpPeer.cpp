/*
 * Wraps one IPv4 datagram socket that stays open for the object's lifetime. The constructor binds
 * it, so replies to what sendTo sends arrive at the port that port() reports, and receive hands
 * back each sender's address and port for answering.
 */
#include "support/UdpPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// UDP's length field has 16 bits, so no payload can outgrow this buffer and be cut short.
constexpr size_t LARGEST_DATAGRAM = 65536;

sockaddr_in addressOf(const std::string& address, uint16_t port) {
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = htons(port);
    result.sin_addr.s_addr = address.empty() ? htonl(INADDR_ANY) : inet_addr(address.c_str());
    return result;
}
}  // namespace

UdpPeer::UdpPeer(const std::string& address) {
    socketFd = ::socket(AF_INET, SOCK_DGRAM, 0);
    // Port 0 lets the kernel choose.
    const sockaddr_in local = addressOf(address, 0);
    ::bind(socketFd, reinterpret_cast<const sockaddr*>(&local), sizeof local);
}

UdpPeer::~UdpPeer() {
    if (socketFd >= 0) ::close(socketFd);
}

bool UdpPeer::sendTo(const std::string& address, uint16_t port, const Bytes& bytes) const {
    const sockaddr_in to = addressOf(address, port);
    return ::sendto(socketFd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) ==
           static_cast<ssize_t>(bytes.size());
}

bool UdpPeer::receive(Received& datagram, int timeoutMs) const {
    pollfd ready = {socketFd, POLLIN, 0};
    // Zero means timeout and negative means error; both leave datagram untouched.
    if (::poll(&ready, 1, timeoutMs) <= 0) return false;
    Bytes bytes(LARGEST_DATAGRAM);
    sockaddr_in from{};
    socklen_t fromSize = sizeof from;
    const ssize_t got = ::recvfrom(socketFd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
    // Zero is a valid empty datagram, so only negative values fail.
    if (got < 0) return false;
    bytes.resize(static_cast<size_t>(got));
    datagram.bytes = std::move(bytes);
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
    datagram.address = text;
    datagram.port = ntohs(from.sin_port);
    return true;
}

// Asks the kernel, since the chosen number isn't stored here.
uint16_t UdpPeer::port() const {
    sockaddr_in local{};
    socklen_t size = sizeof local;
    ::getsockname(socketFd, reinterpret_cast<sockaddr*>(&local), &size);
    return ntohs(local.sin_port);
}
