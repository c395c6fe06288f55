// Control requests and replies from their bytes alone.
#include <gtest/gtest.h>

#include "support/ClientWire.h"
#include "net/ControlRequest.h"

namespace {

using Kind = ControlRequest::Kind;

// Builds a fresh request for each datagram, so no case can influence the next.
Kind kindOf(const Bytes& bytes) {
    return ControlRequest(bytes.data(), static_cast<int32_t>(bytes.size())).kind();
}

// DarkPlaces announces ProQuake's extension after the version; quakespasm
// sends nothing there.
TEST(ControlRequest, TellsAProQuakeConnectFromAPlainOne) {
    // The first byte after the version decides: 1 is enough without anything behind it, while 2
    // names another mod. The same bytes after a query do not count, because only a connect can
    // announce the extension.
    const std::vector<std::tuple<const char*, Bytes, bool>> cases = {
        {"quakespasm", clientWire::connectRequest(), false},
        {"darkplaces", clientWire::proQuakeConnectRequest(), true},
        {"mod byte only", clientWire::concat({clientWire::connectRequest(), Bytes{1}}), true},
        {"another mod", clientWire::concat({clientWire::connectRequest(), Bytes{2, 34}}), false},
        {"a query with the bytes", clientWire::concat({clientWire::serverInfoQuery(), Bytes{1, 34}}), false},
    };
    for (const auto& [name, bytes, proQuake] : cases) {
        // The name is printed on failure, since all cases share this one line.
        EXPECT_EQ(ControlRequest(bytes.data(), static_cast<int32_t>(bytes.size())).announcesProQuake(), proQuake) << name;
    }
}

TEST(ControlRequest, TellsQueriesAndConnectsFromEverythingElse) {
    Bytes longLength = clientWire::serverInfoQuery();
    longLength[2] = 0x7F;  // the length field is not checked
    // The length field says 10 and the array has 10 bytes, so the missing zero after the name is
    // the only thing wrong with it.
    Bytes unterminated = {0x80, 0x00, 0x00, 0x0a, 0x01, 'Q', 'U', 'A', 'K', 'E'};
    Bytes oversized = clientWire::connectRequest();
    // Resizing keeps the valid connect request in front and only adds filler, so the request must
    // still be recognized from its beginning.
    oversized.resize(3000, 0xAA);
    // Most ignored cases change a single property of a valid request, such as the name's case, the
    // version or the code, so a failure points at the check that is missing. The empty datagram
    // must be handled without reading a header.
    const std::vector<std::tuple<const char*, Bytes, Kind>> cases = {
        {"query", clientWire::serverInfoQuery(), Kind::SERVER_INFO},
        {"connect", clientWire::connectRequest(), Kind::CONNECT},
        {"any length field", longLength, Kind::SERVER_INFO},
        {"trailing bytes", clientWire::concat({clientWire::connectRequest(), Bytes{1, 2, 3}}), Kind::CONNECT},
        {"longer than the port reads", oversized, Kind::CONNECT},
        {"lower-case name", clientWire::controlRequest(1, "quake"), Kind::IGNORED},
        {"longer name", clientWire::controlRequest(2, "QUAKE2"), Kind::IGNORED},
        {"empty name", clientWire::controlRequest(1, ""), Kind::IGNORED},
        {"version 2", clientWire::controlRequest(1, "QUAKE", 2), Kind::IGNORED},
        {"version 4", clientWire::controlRequest(2, "QUAKE", 4), Kind::IGNORED},
        {"code 0", clientWire::controlRequest(0), Kind::IGNORED},
        {"code 3", clientWire::controlRequest(3), Kind::IGNORED},
        {"reply code", clientWire::controlRequest(0x81), Kind::IGNORED},
        {"data flags", clientWire::datagram(0x0009, 1, clientWire::command("QUAKE")), Kind::IGNORED},
        {"unterminated name", unterminated, Kind::IGNORED},
        {"header only", Bytes{0x80, 0x00, 0x00, 0x04}, Kind::IGNORED},
        {"empty", Bytes{}, Kind::IGNORED},
    };
    for (const auto& [name, bytes, kind] : cases) EXPECT_EQ(kindOf(bytes), kind) << name;
}

TEST(ControlRequest, RepliesToAQueryWithTheServerInformation) {
    const Bytes query = clientWire::serverInfoQuery();
    // The length field is big-endian and counts the whole datagram with its header: 0x0027 is 39,
    // the number of bytes listed here. Each text ends with a zero.
    const Bytes expected = {0x80, 0x00, 0x00, 0x27, 0x83, '1', '2', '7', '.', '0', '.', '0', '.', '1', 0,
                            'P',  'i',  'v',  'o',  'C',  'a', 'm', '2', 0,   'c', 'u', 'r', 'r', 'e',
                            'n',  't',  ' ',  'm',  'a',  'p', 0,   0,   8,   3};
    // A query's reply carries no data port, so none is passed.
    EXPECT_EQ(ControlRequest(query.data(), static_cast<int32_t>(query.size())).reply(), expected);
}

TEST(ControlRequest, RepliesToAConnectWithThePortLittleEndian) {
    const Bytes connect = clientWire::connectRequest();
    const ControlRequest request(connect.data(), static_cast<int32_t>(connect.size()));
    // The length 9 is the 4 header bytes, the reply code and 4 port bytes. The header is
    // big-endian but the port is not: 0xC350 is sent as 50 C3 00 00.
    EXPECT_EQ(request.reply(0xC350), (Bytes{0x80, 0x00, 0x00, 0x09, 0x81, 0x50, 0xC3, 0x00, 0x00}));
    // A small port still fills all four bytes, so the length does not change.
    EXPECT_EQ(request.reply(0x0001), (Bytes{0x80, 0x00, 0x00, 0x09, 0x81, 0x01, 0x00, 0x00, 0x00}));
}

TEST(ControlRequest, RepliesNothingToAnIgnoredDatagram) {
    const Bytes wrong = clientWire::controlRequest(2, "QUAKE", 2);
    // A port is passed although the version is wrong, so the empty reply comes from the rejected
    // request and not from a missing port.
    EXPECT_TRUE(ControlRequest(wrong.data(), static_cast<int32_t>(wrong.size())).reply(26001).empty());
    // A null pointer with size 0 must give an empty reply too, so the size has to be checked
    // before any byte is read.
    EXPECT_TRUE(ControlRequest(nullptr, 0).reply().empty());
}

}  // namespace
