// pivora.exe under Wine in a network of the test's own, with the suite's
// scripted client: the client socket on the Windows interface list, and the
// console's Ctrl-C (Wine turns SIGINT into it) ending the wait and editing.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "support/ClientWire.h"
#include "support/Paths.h"
#include "support/PivoraProcess.h"
#include "support/PrivateNetwork.h"
#include "support/SyntheticDemo.h"
#include "support/UdpPeer.h"
#include "support/WineProgram.h"

namespace {

namespace fs = std::filesystem;

constexpr uint16_t CONTROL_PORT = 26000;
// Wine takes a moment to start its wineserver in a fresh network.
constexpr int WINE_START_MS = 30000;

// The accept reply: control header, 0x81, the client port as a long.
uint16_t acceptedPort(const Received& reply) {
    if (reply.bytes.size() < 9 || reply.bytes[4] != 0x81) return 0;
    return static_cast<uint16_t>(reply.bytes[5] | (reply.bytes[6] << 8));
}

class WineLive : public ::testing::TestWithParam<NetworkLayout> {
protected:
    void SetUp() override {
        std::string why = WineProgram::missing();
        if (why.empty()) why = enterPrivateNetwork(GetParam());
        if (!why.empty()) GTEST_SKIP() << why;
        dir = freshTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_TRUE(sampleDemo(400).writeTo(dir + "/in.dem"));
        wine = std::make_unique<WineProgram>(dir);
    }
    // The address the program must bind its client socket to.
    std::string clientAddress() const {
        return GetParam().vethAddresses.empty() ? "127.0.0.1" : GetParam().vethAddresses.front();
    }
    std::string dir;
    std::unique_ptr<WineProgram> wine;
};

// The client socket stands on the first address that is not the loopback,
// and every datagram of the link comes from there. Ctrl-C then ends
// editing with the script saved and the output written.
TEST_P(WineLive, AcceptsOnTheInterfaceAddressAndCtrlCEndsEditingWithTheScriptSaved) {
    PivoraProcess pivora({"in.dem", "keys.pvk", "out.dem"}, dir, wine->command());
    ASSERT_TRUE(pivora.started());
    ASSERT_TRUE(pivora.waitForLine("Awaiting client", WINE_START_MS));
    ASSERT_TRUE(waitForUdpPort(CONTROL_PORT, WINE_START_MS));
    const UdpPeer client(clientAddress());
    ASSERT_TRUE(client.sendTo(clientAddress(), CONTROL_PORT, clientWire::connectRequest()));
    Received reply;
    ASSERT_TRUE(client.receive(reply));
    const uint16_t port = acceptedPort(reply);
    ASSERT_NE(port, 0);
    ASSERT_TRUE(pivora.waitForLine("Accepting client to port " + std::to_string(port)));
    ASSERT_TRUE(pivora.waitForLine("Client connected, start editing"));

    // The sign-on's first datagram, after its pause, from the client socket.
    Received first;
    ASSERT_TRUE(client.receive(first, 10000));
    EXPECT_EQ(first.address, clientAddress());
    EXPECT_EQ(first.port, port);

    pivora.signal(SIGINT);
    EXPECT_EQ(pivora.finish(WINE_START_MS), 0);
    const std::vector<std::string>& lines = pivora.lines();
    const std::vector<std::string> ending = {"got interrupt signal (SIGINT)", "Client disconnected", "Script saved",
                                             "Generated output", "Saved output"};
    ASSERT_GE(lines.size(), ending.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(ending.size()), lines.end()), ending);
    EXPECT_TRUE(fs::is_regular_file(dir + "/keys.pvk"));
    EXPECT_GT(fs::file_size(dir + "/out.dem"), 0u);
}

// Ctrl-C while no client has come ends the run, as on Linux.
TEST_P(WineLive, CtrlCWhileAwaitingAClientEndsTheRun) {
    PivoraProcess pivora({"in.dem", "keys.pvk"}, dir, wine->command());
    ASSERT_TRUE(pivora.waitForLine("Awaiting client", WINE_START_MS));
    ASSERT_TRUE(waitForUdpPort(CONTROL_PORT, WINE_START_MS));
    pivora.signal(SIGINT);
    EXPECT_EQ(pivora.finish(WINE_START_MS), 1);
    ASSERT_FALSE(pivora.lines().empty());
    EXPECT_EQ(pivora.lines().back(), "Failed to accept client connection");
    EXPECT_FALSE(fs::exists(dir + "/keys.pvk"));
}

INSTANTIATE_TEST_SUITE_P(Networks, WineLive, ::testing::Values(NetworkLayout{true, {}}, loopbackAndVeth()),
                         [](const ::testing::TestParamInfo<NetworkLayout>& info) {
                             return info.param.vethAddresses.empty() ? "LoopbackOnly" : "LoopbackAndVeth";
                         });

}  // namespace
