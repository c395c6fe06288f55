#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "support/PrivateNetwork.h"
#include "ServerProcess.h"
#include "support/UdpPeer.h"
#include "net/ClientInput.h"

// A test of the link over real UDP: a network namespace of the test's own,
// the link in a child process that prints what it saw, and the test itself as
// the game client. Skipped where namespaces cannot be made.
class LinkOverUdp : public ::testing::Test {
protected:
    void SetUp() override;
    virtual NetworkLayout layout() const { return loopbackAndVeth(); }

    // Runs body as the server and waits until it listens on the control port.
    void startServer(std::function<void()> body);
    // Starts the server and connects client(), made in the test's namespace.
    void open(std::function<void()> body);
    const UdpPeer& client() const { return *clientPeer; }
    // Sends a connect request from peer and reads the accept reply; the
    // link's data port is then dataPort. False when no accept came.
    bool connect(const UdpPeer& peer, const std::string& serverAddress = SERVER_ADDRESS);
    // Sends a datagram from peer to the link's data port.
    void sendData(const UdpPeer& peer, const Bytes& bytes, const std::string& serverAddress = SERVER_ADDRESS);
    // A reliable nop of this sequence number. The datagrams that arrive
    // before its acknowledgement were sent before it.
    void sendMarker(uint32_t sequence);
    // The next datagram to client(), or no bytes when none came in time.
    Bytes next();
    // The child's printed lines, once it has ended (bounded).
    std::vector<std::string> serverLines();
    // The same without the acceptance line.
    std::vector<std::string> reports();

    std::unique_ptr<ServerProcess> server;
    uint16_t dataPort = 0;
    std::unique_ptr<UdpPeer> clientPeer;
};

// One line for a server report.
void report(const std::string& line);
// A received input as one line: "move P Y R F S U B I", "command <text>" or "nothing".
std::string describe(const ClientInput& input);
