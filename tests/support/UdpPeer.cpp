/*
 * Exchanges IPv4 datagrams over one socket that lives as long as the object. The descriptor is
 * kept as an intptr_t so that one member serves both platforms, and handle() casts it back to the
 * system's type for the calls. The constructor's bind settles the local port, and port() asks the
 * system which one it was, so a test can tell the other side where to send.
 */
#include "support/UdpPeer.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {
// More than the 65507 bytes a UDP datagram can carry over IPv4, so none is cut short.
constexpr size_t LARGEST_DATAGRAM = 65536;

// Winsock has the same calls under other names; it is started by ACE's main.
#ifdef _WIN32
void closeSocket(intptr_t socket) { ::closesocket(static_cast<SOCKET>(socket)); }
int pollFor(pollfd* ready, int timeoutMs) { return ::WSAPoll(ready, 1, timeoutMs); }
#else
void closeSocket(intptr_t socket) { ::close(static_cast<int>(socket)); }
int pollFor(pollfd* ready, int timeoutMs) { return ::poll(ready, 1, timeoutMs); }
#endif

sockaddr_in addressOf(const std::string& address, uint16_t port) {
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = htons(port);
    // inet_addr reads numeric addresses only; a host name is not looked up.
    result.sin_addr.s_addr = address.empty() ? htonl(INADDR_ANY) : inet_addr(address.c_str());
    return result;
}
}  // namespace

UdpPeer::UdpPeer(const std::string& address) {
    socketFd = static_cast<intptr_t>(::socket(AF_INET, SOCK_DGRAM, 0));
    // Port 0 has the system pick a free one.
    const sockaddr_in local = addressOf(address, 0);
    ::bind(handle(), reinterpret_cast<const sockaddr*>(&local), sizeof local);
}

UdpPeer::~UdpPeer() {
    // A failed socket call leaves -1 here on both systems, as INVALID_SOCKET has all its bits set.
    if (socketFd >= 0) closeSocket(socketFd);
}

bool UdpPeer::sendTo(const std::string& address, uint16_t port, const Bytes& bytes) const {
    const sockaddr_in to = addressOf(address, port);
    // True means the system took the whole datagram, not that it arrived.
    return ::sendto(handle(), reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0,
                    reinterpret_cast<const sockaddr*>(&to), sizeof to) == static_cast<int>(bytes.size());
}

bool UdpPeer::receive(Received& datagram, int timeoutMs) const {
    pollfd ready = {handle(), POLLIN, 0};
    // A timeout and a failed poll both give false, with datagram left as it was.
    if (pollFor(&ready, timeoutMs) <= 0) return false;
    Bytes bytes(LARGEST_DATAGRAM);
    sockaddr_in from{};
    socklen_t fromSize = sizeof from;
    const int got = ::recvfrom(handle(), reinterpret_cast<char*>(bytes.data()), static_cast<int>(bytes.size()), 0,
                               reinterpret_cast<sockaddr*>(&from), &fromSize);
    if (got < 0) return false;
    // An empty datagram gives 0, which is no error: it returns true with no bytes.
    bytes.resize(static_cast<size_t>(got));
    datagram.bytes = std::move(bytes);
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
    datagram.address = text;
    datagram.port = ntohs(from.sin_port);
    return true;
}

uint16_t UdpPeer::port() const {
    sockaddr_in local{};
    socklen_t size = sizeof local;
    ::getsockname(handle(), reinterpret_cast<sockaddr*>(&local), &size);
    return ntohs(local.sin_port);
}

UdpPeer::Handle UdpPeer::handle() const { return static_cast<Handle>(socketFd); }
