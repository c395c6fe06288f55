// A stock server browser (Debian's qstat) reads the server information.
#include <gtest/gtest.h>

#include "LinkOverUdp.h"
#include "TestLink.h"
#include "demo/Demo.h"
#include "support/RunCommand.h"

namespace {

class QstatQuery : public LinkOverUdp {};

TEST_F(QstatQuery, ShowsTheServerLine) {
    // Checked before startServer, so that a skip leaves no child waiting for a client.
    if (runCommand("command -v quakestat").status != 0) GTEST_SKIP() << "quakestat (package qstat) is not installed";
    startServer([] {
        Demo demo;
        TestLink link(demo);
        report(link.accept() ? "accepted" : "not accepted");
    });
    const CommandResult qstat = runCommand(std::string("timeout 10 quakestat -qs ") + SERVER_ADDRESS + " 2>&1");
    UdpPeer(SERVER_ADDRESS).sendTo(SERVER_ADDRESS, 26000, {});  // ends the acceptance
    // The browser's query does not count as a connection, so accept() returns false once the empty
    // datagram arrives.
    EXPECT_EQ(serverLines(), std::vector<std::string>{"not accepted"});

    ASSERT_EQ(qstat.status, 0);
    std::string serverLine;
    for (const std::string& line : qstat.lines) {
        // rfind from position 0 matches only at the start of a line, so other output is passed
        // over; the last match is kept.
        if (line.rfind(SERVER_ADDRESS, 0) == 0) serverLine = line;
    }
    EXPECT_NE(serverLine.find("PivoCam2"), std::string::npos) << serverLine;
    EXPECT_NE(serverLine.find("current map"), std::string::npos) << serverLine;
    EXPECT_NE(serverLine.find(" 0/8 "), std::string::npos) << serverLine;
}

}  // namespace
