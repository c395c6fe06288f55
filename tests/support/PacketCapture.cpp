/*
 * Reads a whole capture file into memory and walks its records, peeling the link, IPv4 and UDP
 * headers off each. Offsets are checked against the record's end before the bytes behind them are
 * used. A packet of another kind is skipped without ending the walk.
 */
#include "support/PacketCapture.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

constexpr uint32_t PCAP_MAGIC = 0xa1b2c3d4;  // microsecond timestamps, this machine's byte order
constexpr size_t FILE_HEADER = 24;
constexpr size_t RECORD_HEADER = 16;
constexpr uint8_t UDP = 17;

uint32_t little32(const Bytes& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

uint16_t big16(const Bytes& bytes, size_t at) { return static_cast<uint16_t>(bytes[at] << 8 | bytes[at + 1]); }

// Bytes before the IPv4 header for the link layers tcpdump writes here.
bool linkHeaderSize(uint32_t linkType, size_t& size) {
    switch (linkType) {
        case 1: size = 14; return true;    // Ethernet
        case 113: size = 16; return true;  // Linux cooked
        case 276: size = 20; return true;  // Linux cooked, version 2
        default: return false;
    }
}

}  // namespace

std::vector<CapturedDatagram> readCapture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<CapturedDatagram> datagrams;
    size_t link = 0;
    // The size test comes first, so that the header fields are read only when they exist; an
    // unopened file has no bytes and stops there too. The link type sits at offset 20.
    if (file.size() < FILE_HEADER || little32(file, 0) != PCAP_MAGIC || !linkHeaderSize(little32(file, 20), link)) {
        return datagrams;
    }
    for (size_t at = FILE_HEADER; at + RECORD_HEADER <= file.size();) {
        const double seconds = little32(file, at) + little32(file, at + 4) / 1e6;
        const size_t captured = little32(file, at + 8);
        const size_t packet = at + RECORD_HEADER;
        at = packet + captured;
        // The position has already moved to the next record, so continue is enough to skip this
        // one, and a record cut off by the file's end also ends the loop. 28 is the shortest IPv4
        // header, 20 bytes, plus the UDP header's 8.
        if (at > file.size() || captured < link + 28) continue;
        const size_t ip = packet + link;
        if (file[ip] >> 4 != 4 || file[ip + 9] != UDP) continue;
        // The low four bits count 32-bit words: 0x45 means 5 * 4 = 20 bytes.
        const size_t udp = ip + (file[ip] & 0x0f) * 4u;
        if (udp + 8 > at) continue;
        // The UDP length includes its own header, so 12 means 4 bytes of payload. Taking the
        // smaller end drops link-layer padding and copes with packets captured only in part.
        const size_t end = std::min(at, udp + big16(file, udp + 4));
        if (end < udp + 8) continue;
        datagrams.push_back({seconds, big16(file, udp), big16(file, udp + 2),
                             Bytes(file.begin() + static_cast<std::ptrdiff_t>(udp + 8),
                                   file.begin() + static_cast<std::ptrdiff_t>(end))});
    }
    return datagrams;
}
