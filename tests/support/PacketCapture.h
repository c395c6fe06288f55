#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/UdpPeer.h"

// One UDP datagram of a packet capture, with the time it was captured.
struct CapturedDatagram {
    double seconds = 0;
    uint16_t sourcePort = 0;
    uint16_t destinationPort = 0;
    Bytes payload;
};

// The IPv4 UDP datagrams of a tcpdump capture file (classic pcap, Ethernet
// or Linux cooked link layers), in capture order; empty when the file
// cannot be read. Other packets are left out.
std::vector<CapturedDatagram> readCapture(const std::string& path);
