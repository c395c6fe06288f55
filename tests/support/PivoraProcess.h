#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// The pivora program run by a test, with its standard output read line by
// line (a Windows line end counts as a line end). Every wait has a limit; a
// program still running at the end is killed.
class PivoraProcess {
public:
    // program: the Linux build, or a command that runs the Windows one.
    PivoraProcess(const std::vector<std::string>& arguments, const std::string& workingDir,
                  const std::string& program = PIVORA_BINARY);
    ~PivoraProcess();
    PivoraProcess(const PivoraProcess&) = delete;
    PivoraProcess& operator=(const PivoraProcess&) = delete;

    bool started() const { return pid > 0; }
    pid_t processId() const { return pid; }
    void signal(int signalNumber) const;
    // Reads output until the given line has been printed; false when the
    // output ends or timeoutMs pass first.
    bool waitForLine(const std::string& line, int timeoutMs = 10000);
    // Waits at most timeoutMs for the program to end, killing it then.
    // The exit status, or -1 when it did not exit by itself.
    int finish(int timeoutMs = 20000);
    // Every line read so far.
    const std::vector<std::string>& lines() const { return printed; }

private:
    // Reads what is there within timeoutMs; false at the end of the output.
    bool readSome(int timeoutMs);
    void kill();

    pid_t pid = -1;
    int output = -1;
    std::string partial;
    std::vector<std::string> printed;
};
