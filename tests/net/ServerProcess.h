#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// Runs the server side of a test in a forked child with its standard output
// captured, so that a link that blocks or fails cannot hang or break the
// test process. The child inherits the test's network namespace.
class ServerProcess {
public:
    explicit ServerProcess(std::function<void()> body);
    ~ServerProcess();  // kills the child if it still runs
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Waits at most timeoutMs for the child to end (then kills it) and
    // returns the lines it printed. A child that had to be killed adds
    // the line "<killed>".
    std::vector<std::string> finish(int timeoutMs = 10000);

private:
    void kill();

    pid_t pid = -1;
    int output = -1;
};
