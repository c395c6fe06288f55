/*
 * Forks a child that runs a program with its standard output on a pipe, and gathers what it prints
 * as whole lines. Both waiting calls turn their timeout into one deadline on a steady clock and
 * pull output through readSome, which adds to the list of lines they share. A positive pid means a
 * child not yet reaped; reaping sets it to -1, so no later signal or wait can hit a process number
 * the system has given away again.
 */
#include "support/PivoraProcess.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "support/RunCommand.h"

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0, because poll takes a negative timeout as no limit at all.
int millisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<long long>(left, 0));
}

[[noreturn]] void runProgram(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& workingDir, int outputFd) {
    ::dup2(outputFd, STDOUT_FILENO);
    ::close(outputFd);
    // The child leaves by _exit, which skips the exit handlers and stdio buffers copied from the
    // test process. finish() then reports 126 for a folder that cannot be entered and 127 for a
    // program that cannot be executed.
    if (::chdir(workingDir.c_str()) != 0) ::_exit(126);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
}

}  // namespace

PivoraProcess::PivoraProcess(const std::vector<std::string>& arguments, const std::string& workingDir,
                             const std::string& program) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        runProgram(program, arguments, workingDir, fds[1]);
    }
    ::close(fds[1]);
    // With the parent's write end closed, reading meets the end of the output once the last holder
    // of the child's end is gone.
    output = fds[0];
}

PivoraProcess::~PivoraProcess() {
    kill();
    if (output >= 0) ::close(output);
}

void PivoraProcess::signal(int signalNumber) const {
    if (pid > 0) ::kill(pid, signalNumber);
}

bool PivoraProcess::readSome(int timeoutMs) {
    if (output < 0) return false;
    pollfd ready = {output, POLLIN, 0};
    // Silence is not the end of the output, so it counts as true and the caller's deadline ends
    // the loop.
    if (::poll(&ready, 1, timeoutMs) <= 0) return true;
    char chunk[4096];
    const ssize_t got = ::read(output, chunk, sizeof chunk);
    if (got <= 0) return false;
    partial.append(chunk, static_cast<size_t>(got));
    // A read may bring several lines or a piece of one: "ab\ncd" stores "ab" and leaves "cd" in
    // partial until its newline comes.
    for (size_t end; (end = partial.find('\n')) != std::string::npos; partial.erase(0, end + 1)) {
        printed.push_back(withoutCarriageReturn(partial.substr(0, end)));
    }
    return true;
}

bool PivoraProcess::waitForLine(const std::string& line, int timeoutMs) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Starting at 0 also finds a line that was read before this call.
    size_t checked = 0;
    for (;;) {
        for (; checked < printed.size(); ++checked) {
            if (printed[checked] == line) return true;
        }
        if (millisecondsLeft(deadline) == 0 || !readSome(millisecondsLeft(deadline))) return false;
    }
}

int PivoraProcess::finish(int timeoutMs) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Reading on to the end keeps the child from blocking on a full pipe before it can exit.
    while (millisecondsLeft(deadline) > 0 && readSome(millisecondsLeft(deadline))) {
    }
    while (pid > 0 && millisecondsLeft(deadline) > 0) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        // The output can end before the process does, so its exit is polled for until the
        // deadline.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill();
    return -1;
}

void PivoraProcess::kill() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}
