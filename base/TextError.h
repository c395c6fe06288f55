#pragma once

#include <stdexcept>
#include <string>

// A failure that carries the plain text the operation's guard prints as one line.
class TextError : public std::runtime_error {
public:
    explicit TextError(const std::string& text) : std::runtime_error(text) {}
};
