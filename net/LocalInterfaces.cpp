/*
 * Reduces an interface listing, taken from ACE or handed in by the caller, to its IPv4 entries,
 * from which the client socket's address is then picked.
 */
#include "net/LocalInterfaces.h"

#include <memory>

#include <ace/Sock_Connect.h>

namespace {
// In host byte order, as get_ip_address() returns it.
constexpr ACE_UINT32 LOOPBACK = 0x7F000001;  // 127.0.0.1
}

LocalInterfaces::LocalInterfaces(const ACE_INET_Addr* listed, size_t count) { keepIpv4(listed, count); }

bool LocalInterfaces::load() {
    size_t count = 0;
    ACE_INET_Addr* listed = nullptr;
    const int result = ACE::get_ip_interfaces(count, listed);
    const std::unique_ptr<ACE_INET_Addr[]> release(listed);  // the caller owns ACE's array
    // A failed listing leaves the addresses kept earlier as they were.
    if (result != 0) return false;
    keepIpv4(listed, count);
    return true;
}

void LocalInterfaces::keepIpv4(const ACE_INET_Addr* listed, size_t count) {
    // Loading again replaces the list instead of adding to it.
    ipv4.clear();
    for (size_t i = 0; i < count; ++i) {
        if (listed[i].get_type() == AF_INET) ipv4.push_back(listed[i]);
    }
}

bool LocalInterfaces::chooseClientAddress(ACE_INET_Addr& chosen) const {
    if (ipv4.empty()) return false;
    const bool firstIsLoopback = ipv4.front().get_ip_address() == LOOPBACK;
    chosen = firstIsLoopback && ipv4.size() > 1 ? ipv4[1] : ipv4.front();
    return true;
}
