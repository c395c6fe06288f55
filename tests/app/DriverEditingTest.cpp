// The driver's editing paths, run as the real program in a network of the
// test's own (only 127.0.0.1, so the client socket binds to loopback).
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/ClientWire.h"
#include "support/Paths.h"
#include "support/PivoraProcess.h"
#include "support/PrivateNetwork.h"
#include "support/SyntheticDemo.h"
#include "support/UdpPeer.h"

namespace {

namespace fs = std::filesystem;

constexpr uint16_t CONTROL_PORT = 26000;

class DriverEditing : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string why = enterPrivateNetwork(NetworkLayout{true, {}});
        if (!why.empty()) GTEST_SKIP() << why;
        dir = freshTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_TRUE(sampleDemo(20).writeTo(dir + "/in.dem"));
    }
    std::string dir;
};

// Another program holds the control port: no client can be accepted.
TEST_F(DriverEditing, ControlPortTakenFailsAcceptance) {
    const int holder = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(CONTROL_PORT);
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    PivoraProcess pivora({"in.dem", "s.pvk", "out.dem"}, dir);
    ASSERT_TRUE(pivora.started());
    EXPECT_EQ(pivora.finish(), 1);
    ASSERT_GE(pivora.lines().size(), 2u);
    EXPECT_EQ(pivora.lines()[pivora.lines().size() - 2], "Awaiting client");
    EXPECT_EQ(pivora.lines().back(), "Failed to accept client connection");
    EXPECT_FALSE(fs::exists(dir + "/s.pvk"));
    EXPECT_FALSE(fs::exists(dir + "/out.dem"));
    ::close(holder);
}

// The script's own path cannot be written: after editing the script goes to
// back.pvk in the working folder, and the run still ends well.
TEST_F(DriverEditing, UnwritableScriptFallsBackToBackPvk) {
    PivoraProcess pivora({"in.dem", "no folder/s.pvk"}, dir);
    ASSERT_TRUE(pivora.started());
    ASSERT_TRUE(pivora.waitForLine("Awaiting client"));
    ASSERT_TRUE(waitForUdpPort(CONTROL_PORT));
    UdpPeer client("127.0.0.1");
    ASSERT_TRUE(client.sendTo("127.0.0.1", CONTROL_PORT, clientWire::connectRequest()));
    ASSERT_TRUE(pivora.waitForLine("Client connected, start editing"));
    pivora.signal(SIGINT);  // ends editing during the sign-on, as a vanished client would be
    EXPECT_EQ(pivora.finish(), 0);
    const std::vector<std::string>& lines = pivora.lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[lines.size() - 3], "Client disconnected");
    EXPECT_EQ(lines[lines.size() - 2], "Cannot open no folder/s.pvk: No such file or directory");
    EXPECT_EQ(lines.back(), "Failed to save load no folder/s.pvk, will try to save to back.pvk");
    EXPECT_TRUE(fs::exists(dir + "/back.pvk"));
}

}  // namespace
