// The choice of the client socket's address from an interface listing.
#include <gtest/gtest.h>

#include "net/LocalInterfaces.h"

namespace {

ACE_INET_Addr ipv4(const char* address) { return ACE_INET_Addr(static_cast<u_short>(0), address, AF_INET); }
ACE_INET_Addr ipv6(const char* address) { return ACE_INET_Addr(static_cast<u_short>(0), address, AF_INET6); }

struct ChoiceCase {
    const char* name;
    std::vector<ACE_INET_Addr> listed;
    const char* chosen;  // nullptr: no choice
};

TEST(LocalInterfaces, ChoosesTheFirstIpv4AddressUnlessItIsTheLoopback) {
    const std::vector<ChoiceCase> cases = {
        {"loopback first", {ipv4("127.0.0.1"), ipv4("10.0.0.5"), ipv4("10.0.0.6")}, "10.0.0.5"},
        {"loopback later", {ipv4("192.168.1.2"), ipv4("127.0.0.1")}, "192.168.1.2"},
        {"loopback only", {ipv4("127.0.0.1")}, "127.0.0.1"},
        {"other loopback address", {ipv4("127.0.0.2"), ipv4("10.0.0.5")}, "127.0.0.2"},
        {"IPv6 before IPv4", {ipv6("::1"), ipv6("fe80::1"), ipv4("127.0.0.1"), ipv4("10.0.0.5")}, "10.0.0.5"},
        {"IPv6 between", {ipv4("127.0.0.1"), ipv6("::1"), ipv4("10.0.0.5")}, "10.0.0.5"},
        {"loopback and IPv6 only", {ipv4("127.0.0.1"), ipv6("::1")}, "127.0.0.1"},
        {"IPv6 only", {ipv6("::1"), ipv6("2001:db8::1")}, nullptr},
        {"nothing", {}, nullptr},
    };
    for (const ChoiceCase& c : cases) {
        const LocalInterfaces interfaces(c.listed.data(), c.listed.size());
        ACE_INET_Addr chosen;
        // Ends the test on a wrong result, so chosen is read only when an address was expected and
        // found.
        ASSERT_EQ(interfaces.chooseClientAddress(chosen), c.chosen != nullptr) << c.name;
        if (c.chosen) {
            EXPECT_EQ(std::string(chosen.get_host_addr()), c.chosen) << c.name;
        }
    }
}

TEST(LocalInterfaces, KeepsOnlyIpv4AddressesInOrder) {
    const std::vector<ACE_INET_Addr> listed = {ipv4("127.0.0.1"), ipv6("::1"), ipv4("10.0.0.5")};
    const LocalInterfaces interfaces(listed.data(), listed.size());
    // The size must hold before the two elements are indexed, hence an assertion that ends the
    // test.
    ASSERT_EQ(interfaces.addresses().size(), 2u);
    EXPECT_EQ(std::string(interfaces.addresses()[0].get_host_addr()), "127.0.0.1");
    EXPECT_EQ(std::string(interfaces.addresses()[1].get_host_addr()), "10.0.0.5");
}

}  // namespace
