/*
 * Forks a child whose standard output goes into a pipe and collects what it prints. The
 * constructor starts the body at once; finish reads until the pipe closes or the time is up, then
 * kills and reaps the child. The destructor does the same for a child that was not finished.
 */
#include "ServerProcess.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

[[noreturn]] void runChild(const std::function<void()>& body, int outputFd) {
    ::dup2(outputFd, STDOUT_FILENO);
    ::close(outputFd);
    try {
        body();
    } catch (const std::exception& error) {
        std::cout << "<uncaught " << error.what() << ">" << std::endl;
    }
    // _exit does not flush the stream, so unwritten text would be lost.
    std::cout.flush();
    ::_exit(0);  // no test-framework teardown in the child
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

ServerProcess::ServerProcess(std::function<void()> body) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    // Text still buffered at the fork would be copied into the child and could turn up among its
    // lines.
    std::cout.flush();
    std::fflush(stdout);
    pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        runChild(body, fds[1]);
    }
    ::close(fds[1]);
    output = fds[0];
}

ServerProcess::~ServerProcess() {
    kill();
    if (output >= 0) ::close(output);
}

void ServerProcess::kill() {
    // Signalling pid -1 would reach every process the test may signal, so a child already reaped
    // or never forked is passed over.
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

std::vector<std::string> ServerProcess::finish(int timeoutMs) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool ended = false;
    while (output >= 0 && !ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd ready = {output, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
        char chunk[4096];
        const ssize_t got = ::read(output, chunk, sizeof chunk);
        // Zero bytes mean that the last write end has closed, as happens when the child exits,
        // because the parent closed its own copy.
        if (got <= 0) ended = true;
        else text.append(chunk, static_cast<size_t>(got));
    }
    if (!ended) text += "<killed>\n";
    kill();
    return splitLines(text);
}
