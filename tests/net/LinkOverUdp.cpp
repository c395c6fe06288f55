/*
 * Plays a game client against a link that runs in a forked child. SetUp moves the test into its
 * own network, startServer forks the child, and connect performs the handshake that yields
 * dataPort, which sendData needs and which stays 0 until then. What the child saw comes back as
 * printed lines through serverLines, which ends the child, so the exchange of datagrams has to be
 * finished first.
 */
#include "LinkOverUdp.h"

#include <iostream>
#include <sstream>

#include "support/ClientWire.h"
#include "net/ControlRequest.h"
#include "support/ProcessState.h"

void LinkOverUdp::SetUp() {
    resetProcessState();
    const std::string whyNot = enterPrivateNetwork(layout());
    if (!whyNot.empty()) GTEST_SKIP() << "UDP test skipped: " << whyNot;
}

void LinkOverUdp::startServer(std::function<void()> body) {
    server = std::make_unique<ServerProcess>(std::move(body));
    ASSERT_TRUE(waitForUdpPort(ControlRequest::CONTROL_PORT)) << "the link never opened the control port";
}

void LinkOverUdp::open(std::function<void()> body) {
    startServer(std::move(body));
    clientPeer = std::make_unique<UdpPeer>(SERVER_ADDRESS);
    ASSERT_TRUE(connect(client()));
}

bool LinkOverUdp::connect(const UdpPeer& peer, const std::string& serverAddress) {
    peer.sendTo(serverAddress, ControlRequest::CONTROL_PORT, clientWire::connectRequest());
    Received accept;
    // An accept is nine bytes with code 0x81 at index 4 and the port at 5 and 6, low byte first:
    // 0x50, 0xC3 gives 50000.
    if (!peer.receive(accept) || accept.bytes.size() != 9 || accept.bytes[4] != 0x81) return false;
    dataPort = static_cast<uint16_t>(accept.bytes[5] | accept.bytes[6] << 8);
    return true;
}

void LinkOverUdp::sendData(const UdpPeer& peer, const Bytes& bytes, const std::string& serverAddress) {
    peer.sendTo(serverAddress, dataPort, bytes);
}

void LinkOverUdp::sendMarker(uint32_t sequence) { sendData(client(), clientWire::reliable(sequence, clientWire::nop())); }

Bytes LinkOverUdp::next() {
    Received datagram;
    return client().receive(datagram) ? datagram.bytes : Bytes{};
}

std::vector<std::string> LinkOverUdp::serverLines() { return server ? server->finish() : std::vector<std::string>{}; }

std::vector<std::string> LinkOverUdp::reports() {
    std::vector<std::string> lines = serverLines();
    // The first line tells the outcome of accept; the list is empty when no server was started.
    if (!lines.empty()) lines.erase(lines.begin());
    return lines;
}

void report(const std::string& line) { std::cout << line << std::endl; }

std::string describe(const ClientInput& input) {
    std::ostringstream text;
    // The default of six digits would turn 358.59375 into 358.594.
    text.precision(10);
    if (input.hasMove) {
        text << "move " << input.viewAngles[0] << ' ' << input.viewAngles[1] << ' ' << input.viewAngles[2] << ' '
             << input.forwardMove << ' ' << input.sideMove << ' ' << input.upMove << ' ' << int(input.buttons) << ' '
             << int(input.impulse);
    }
    if (!input.commandText.empty()) text << (input.hasMove ? " " : "") << "command <" << input.commandText << ">";
    const std::string line = text.str();
    return line.empty() ? "nothing" : line;
}
