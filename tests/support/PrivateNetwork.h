#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The interfaces of a network namespace made for one test.
struct NetworkLayout {
    bool loopbackAddress = true;  // lo keeps 127.0.0.1
    // IPv4 addresses given, in order, to one end of a veth pair; none: no veth.
    std::vector<std::string> vethAddresses;
};

// The usual layout: 127.0.0.1 on lo, then SERVER_ADDRESS on a veth.
NetworkLayout loopbackAndVeth();
extern const char SERVER_ADDRESS[];

// Moves this test process into a network namespace of its own with exactly
// the given interfaces up, so that the interface list and port 26000 belong
// to the test. Returns an empty text on success, else why the test cannot run.
std::string enterPrivateNetwork(const NetworkLayout& layout);

// Waits, at most timeoutMs, until a UDP socket of this namespace is bound to port.
bool waitForUdpPort(uint16_t port, int timeoutMs = 5000);
