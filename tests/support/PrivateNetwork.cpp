/*
 * Gives the calling test its own network namespace and sets up its interfaces with ip commands.
 * enterPrivateNetwork comes first; sockets opened and commands run afterwards belong to the new
 * namespace. waitForUdpPort then polls the kernel's socket table until a server has bound its
 * port.
 */
#include "support/PrivateNetwork.h"

#include <chrono>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "support/RunCommand.h"

const char SERVER_ADDRESS[] = "10.200.0.1";

NetworkLayout loopbackAndVeth() {
    NetworkLayout layout;
    layout.vethAddresses = {SERVER_ADDRESS};
    return layout;
}

namespace {

bool run(const std::string& command) { return runCommand(command + " 2>&1").status == 0; }

std::vector<std::string> setupCommands(const NetworkLayout& layout) {
    std::vector<std::string> commands = {"ip link set lo up"};
    // The kernel gives lo this address when the interface comes up, so it can be removed only
    // after the first command.
    if (!layout.loopbackAddress) commands.push_back("ip addr del 127.0.0.1/8 dev lo");
    if (layout.vethAddresses.empty()) return commands;
    commands.push_back("ip link add pva type veth peer name pvb");
    for (const std::string& address : layout.vethAddresses) {
        commands.push_back("ip addr add " + address + "/24 dev pva");
    }
    commands.push_back("ip link set pva up");
    // A veth end has a carrier only while its peer is up too, so pvb is raised although it gets no
    // address.
    commands.push_back("ip link set pvb up");
    return commands;
}

bool udpPortBound(uint16_t port) {
    std::ifstream table("/proc/net/udp");  // this process's namespace
    std::string line;
    std::getline(table, line);  // column titles
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local;
        fields >> slot >> local;
        const size_t colon = local.find(':');
        // The local column is address and port in hexadecimal, such as 0100007F:6590, where 6590
        // is port 26000.
        if (colon != std::string::npos && std::stoul(local.substr(colon + 1), nullptr, 16) == port) return true;
    }
    return false;
}

}  // namespace

std::string enterPrivateNetwork(const NetworkLayout& layout) {
    if (::geteuid() != 0) return "needs root to make a network namespace";
    if (::unshare(CLONE_NEWNET) != 0) return "unshare(CLONE_NEWNET) is not permitted here";
    for (const std::string& command : setupCommands(layout)) {
        // Stops at the first command that fails; by then the process has already left its old
        // namespace and stays in the new one.
        if (!run(command)) return "could not set up the namespace: " + command;
    }
    return "";
}

bool waitForUdpPort(uint16_t port, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!udpPortBound(port)) {
        // The deadline is tested after a look at the table, so even a timeout of 0 looks once.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
