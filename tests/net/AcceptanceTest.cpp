// Acceptance over UDP: what the control port answers, what it ignores, and
// where the client's own socket is opened.
#include <gtest/gtest.h>

#include "support/ClientWire.h"
#include "LinkOverUdp.h"
#include "TestLink.h"
#include "demo/Demo.h"

namespace {

// The length counts the whole datagram, high byte first: 5 + 10 + 9 + 12 + 3 = 39, 0x27. The tests
// expect these same bytes whichever of the server's addresses was asked, so the address text must
// not follow the query.
const Bytes SERVER_INFO_REPLY = {
    0x80, 0x00, 0x00, 0x27, 0x83,                                // header, total length 39, code
    '1', '2', '7', '.', '0', '.', '0', '.', '1', 0,              // address text
    'P', 'i', 'v', 'o', 'C', 'a', 'm', '2', 0,                   // host name
    'c', 'u', 'r', 'r', 'e', 'n', 't', ' ', 'm', 'a', 'p', 0,    // map name
    0x00, 0x08, 0x03};                                           // players, maximum, protocol

// The server: one acceptance, then the outcome and where the client socket is.
void acceptOnce() {
    Demo demo;
    TestLink link(demo);
    // Server-information queries are answered inside this one call; it returns only once a connect
    // is accepted or the wait ends in failure.
    const bool accepted = link.accept();
    report(accepted ? "accepted at " + link.boundAddress() : "not accepted");
}

class AcceptanceOverUdp : public LinkOverUdp {
protected:
    void SetUp() override {
        LinkOverUdp::SetUp();
        // A skip in the base SetUp leaves only that function, so it has to be asked for here
        // before a server is started.
        if (!IsSkipped()) startServer(acceptOnce);
    }
};

TEST_F(AcceptanceOverUdp, AnswersAServerInfoQueryAndAcceptsAConnectWithNineBytes) {
    UdpPeer client;
    client.sendTo(SERVER_ADDRESS, 26000, clientWire::serverInfoQuery());
    Received info;
    ASSERT_TRUE(client.receive(info));
    EXPECT_EQ(info.bytes, SERVER_INFO_REPLY);
    EXPECT_EQ(info.address, SERVER_ADDRESS);
    EXPECT_EQ(info.port, 26000);

    // Sent from the same socket as the query, so answering a query must not use up the acceptance
    // or tie it to another sender.
    client.sendTo(SERVER_ADDRESS, 26000, clientWire::connectRequest());
    Received accept;
    ASSERT_TRUE(client.receive(accept));
    EXPECT_EQ(accept.address, SERVER_ADDRESS);
    // The reply still comes from the control port; the client's own port is only named inside it.
    EXPECT_EQ(accept.port, 26000);
    ASSERT_EQ(accept.bytes.size(), 9u);
    // The port stands low byte first, unlike the length in the header: 0x39, 0x30 is port 12345.
    // The size check above makes the two indexes valid.
    const uint16_t port = static_cast<uint16_t>(accept.bytes[5] | accept.bytes[6] << 8);
    // Built from the port just read, so the comparison really tests the header, the code 0x81 and
    // the two zero bytes after the port.
    const Bytes expected = {0x80, 0x00, 0x00, 0x09, 0x81, uint8_t(port & 0xFF), uint8_t(port >> 8), 0x00, 0x00};
    EXPECT_EQ(accept.bytes, expected);
    EXPECT_NE(port, 0);

    // The whole output is compared: the query must leave no line, and the port printed must be the
    // one sent to the client.
    EXPECT_EQ(serverLines(), (std::vector<std::string>{"Accepting client to port " + std::to_string(port),
                                                       "accepted at " + std::string(SERVER_ADDRESS)}));
}

// Each datagram is sent first; the server-information query after it must
// then get the first reply, so the datagram itself got none.
TEST_F(AcceptanceOverUdp, IgnoresForeignAndMalformedDatagramsAndGoesOn) {
    // The three datagrams changed by hand start as valid queries and differ in one place each, so
    // nothing else can be the reason they are ignored.
    Bytes wrongFirstBytes = clientWire::serverInfoQuery();
    wrongFirstBytes[1] = 0x01;
    Bytes dataFlags = clientWire::serverInfoQuery();
    dataFlags[0] = 0x00;
    Bytes withoutVersion = clientWire::serverInfoQuery();
    withoutVersion.pop_back();
    // Request code 1 is a connect and 2 a server-information query; 0x83 is the code of the
    // server's own reply, which must not be taken as a request.
    const std::vector<std::pair<const char*, Bytes>> ignored = {
        {"lower-case game name", clientWire::controlRequest(2, "quake")},
        {"longer game name", clientWire::controlRequest(2, "QUAKEWORLD")},
        {"shorter game name", clientWire::controlRequest(2, "QUAK")},
        {"version 2", clientWire::controlRequest(2, "QUAKE", 2)},
        {"connect of version 2", clientWire::controlRequest(1, "QUAKE", 2)},
        {"connect with a wrong name", clientWire::controlRequest(1, "Quake")},
        {"first bytes 80 01", wrongFirstBytes},
        {"first bytes 00 00", dataFlags},
        {"request code 3", clientWire::controlRequest(3)},
        {"request code 0x83", clientWire::controlRequest(0x83)},
        {"no version byte", withoutVersion},
        {"one byte", {0x80}},
    };
    UdpPeer client;
    for (const auto& [what, bytes] : ignored) {
        client.sendTo(SERVER_ADDRESS, 26000, bytes);
        client.sendTo(SERVER_ADDRESS, 26000, clientWire::serverInfoQuery());
        Received reply;
        // Stops at the first missing reply, and the label names the datagram that was sent before
        // it.
        ASSERT_TRUE(client.receive(reply)) << what;
        EXPECT_EQ(reply.bytes, SERVER_INFO_REPLY) << what;
    }
    // The acceptance begun before all those datagrams must still be waiting and take a proper
    // connect.
    EXPECT_TRUE(connect(client));
    const std::vector<std::string> lines = serverLines();
    // Calling back() on an empty list is undefined, so this check has to end the test first.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "accepted at " + std::string(SERVER_ADDRESS));
}

TEST_F(AcceptanceOverUdp, AnswersEachQueryToItsOwnSender) {
    UdpPeer first("127.0.0.1");
    UdpPeer second(SERVER_ADDRESS);
    // Both queries go out before either reply is read, so a server that remembered only its latest
    // sender would fail here.
    first.sendTo("127.0.0.1", 26000, clientWire::serverInfoQuery());
    second.sendTo(SERVER_ADDRESS, 26000, clientWire::serverInfoQuery());
    for (const UdpPeer* peer : {&first, &second}) {
        Received reply;
        ASSERT_TRUE(peer->receive(reply));
        EXPECT_EQ(reply.bytes, SERVER_INFO_REPLY);
    }
    // The connect comes from the second host, which becomes the client.
    ASSERT_TRUE(connect(second));
    Received stray;
    // The first host asked but did not connect, so the acceptance sent to the second must not
    // reach it.
    EXPECT_FALSE(first.receive(stray, 200));
}

// A datagram of no bytes ends the wait, while the one-byte datagram in the test above is merely
// ignored. No connect is sent here, so the single line comes from the failed accept.
TEST_F(AcceptanceOverUdp, EndsWithFalseOnAnEmptyDatagram) {
    UdpPeer client;
    client.sendTo(SERVER_ADDRESS, 26000, {});
    EXPECT_EQ(serverLines(), std::vector<std::string>{"not accepted"});
}

// Where the client socket is bound, by what the interface list holds. The
// client reaches the socket there: a reliable datagram to it is acknowledged.
struct InterfaceCase {
    const char* name;
    // Whether loopback has its address, then the other addresses in the order of the interface
    // list.
    NetworkLayout layout;
    const char* expectedAddress;
};

// LinkOverUdp is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base. The server is not started in SetUp, because this test runs
// its own.
class ClientSocketAddress : public LinkOverUdp, public ::testing::WithParamInterface<InterfaceCase> {
protected:
    NetworkLayout layout() const override { return GetParam().layout; }
};

TEST_P(ClientSocketAddress, IsChosenFromTheInterfaces) {
    const std::string address = GetParam().expectedAddress;
    // The server's function captures nothing: it reports the address it chose, and the comparison
    // with the expected one is left to the test.
    startServer([] {
        Demo demo;
        TestLink link(demo);
        if (!link.accept()) return report("not accepted");
        report("accepted at " + link.boundAddress());
        ClientInput input;
        // Accepting alone does not show that the socket can be reached, so one datagram is read
        // through it as well.
        report(link.receive(input, true) ? "received" : "dropped");
    });
    UdpPeer client(address);
    ASSERT_TRUE(connect(client, address));
    sendData(client, clientWire::reliable(5, clientWire::nop()), address);
    Received ack;
    ASSERT_TRUE(client.receive(ack));
    EXPECT_EQ(ack.address, address);
    // The acknowledgement is a header alone, high bytes first: flags 0x0002, length 8 and the
    // sequence number 5 of the datagram it answers.
    EXPECT_EQ(ack.bytes, (Bytes{0x00, 0x02, 0x00, 0x08, 0x00, 0x00, 0x00, 0x05}));
    const std::vector<std::string> lines = serverLines();
    // The first of the three lines names the port, which changes from run to run, so only the
    // other two are compared.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "accepted at " + address);
    EXPECT_EQ(lines[2], "received");
}

// The first address that is not loopback wins, even when loopback is listed before it or has no
// address. Loopback is used only when the list holds nothing else.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ClientSocketAddress,
    ::testing::Values(InterfaceCase{"LoopbackOnly", NetworkLayout{true, {}}, "127.0.0.1"},
                      InterfaceCase{"LoopbackFirst", NetworkLayout{true, {"10.200.0.1", "10.200.0.2"}}, "10.200.0.1"},
                      InterfaceCase{"NoLoopbackAddress", NetworkLayout{false, {"10.200.0.7", "10.200.0.8"}},
                                    "10.200.0.7"}),
    [](const ::testing::TestParamInfo<InterfaceCase>& info) { return std::string(info.param.name); });

}  // namespace
