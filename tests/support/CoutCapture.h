/*
 * Swaps the buffer behind std::cout for one in memory and puts the old one back on destruction, so
 * nested captures must end in reverse order.
 */
#pragma once

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

// Collects what the code under test prints on std::cout while it lives.
class CoutCapture {
public:
    CoutCapture() : previous(std::cout.rdbuf(captured.rdbuf())) {}
    ~CoutCapture() { std::cout.rdbuf(previous); }
    CoutCapture(const CoutCapture&) = delete;
    CoutCapture& operator=(const CoutCapture&) = delete;

    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::istringstream in(captured.str());
        for (std::string line; std::getline(in, line);) result.push_back(line);
        return result;
    }

private:
    // Must stay declared before previous, whose initializer already uses this stream's buffer.
    std::ostringstream captured;
    std::streambuf* previous;
};
