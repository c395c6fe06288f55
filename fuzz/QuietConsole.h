#pragma once

#include <iostream>
#include <streambuf>

// Swallows what the code under test prints on std::cout, so that a fuzzing run
// spends its time on the code and not on the terminal. Installed once, for
// the whole process.
class QuietConsole {
public:
    static void install() {
        static DiscardingBuffer discard;
        std::cout.rdbuf(&discard);
    }

private:
    class DiscardingBuffer : public std::streambuf {
    protected:
        int overflow(int c) override { return traits_type::not_eof(c); }
        std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
    };
};
