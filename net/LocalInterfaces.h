#pragma once

#include <cstddef>
#include <vector>

#include <ace/INET_Addr.h>

// The IPv4 addresses of the machine's interfaces, in the order the system
// lists them, and the choice of the one a client socket is bound to.
class LocalInterfaces {
public:
    LocalInterfaces() = default;
    // Keeps the IPv4 entries of a listing; IPv6 ones are passed over.
    LocalInterfaces(const ACE_INET_Addr* listed, size_t count);

    // Lists the machine's interfaces; false when the system cannot.
    bool load();
    // The first address, or the second when the first is 127.0.0.1 (a
    // client must reach the socket from outside); 127.0.0.1 itself when it
    // is the only one. False when there is no address at all.
    bool chooseClientAddress(ACE_INET_Addr& chosen) const;

    const std::vector<ACE_INET_Addr>& addresses() const { return ipv4; }

private:
    void keepIpv4(const ACE_INET_Addr* listed, size_t count);

    std::vector<ACE_INET_Addr> ipv4;
};
