/*
 * Converts between hex text and parsed messages, so that tests can state input and output as
 * readable bytes. Input passes through hexBytes into a DemoBlock, which starts either from a given
 * format or from a ParseState that the caller carries on to the next block. On the way back a
 * block is encoded, or a single message written, and hexText formats the result.
 */
#include "MessageBytes.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "base/MessageBuffer.h"
#include "messages/ServerMessage.h"

namespace {
constexpr float NO_ANGLES[3] = {0, 0, 0};
constexpr int32_t WRITE_CAPACITY = 4096;
}  // namespace

// Blanks are removed before the digits are paired, so grouping does not matter, but an odd count
// such as "0A 3" throws.
Bytes hexBytes(const std::string& hex) {
    std::string digits;
    for (char c : hex) {
        if (!std::isspace(static_cast<unsigned char>(c))) digits.push_back(c);
    }
    if (digits.size() % 2 != 0) throw std::invalid_argument("odd hex digit count: " + hex);
    Bytes bytes;
    for (size_t i = 0; i < digits.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

std::string hexText(const Bytes& bytes) {
    std::string text;
    // Room for a space, two digits and the terminating zero.
    char pair[4];
    for (uint8_t byte : bytes) {
        std::snprintf(pair, sizeof pair, text.empty() ? "%02X" : " %02X", byte);
        text += pair;
    }
    return text;
}

DemoBlock parsedBlock(const Bytes& bytes, const ProtocolFormat& format) {
    return DemoBlock(bytes.data(), static_cast<int32_t>(bytes.size()), NO_ANGLES, format);
}

DemoBlock parsedBlock(const std::string& hex, const ProtocolFormat& format) {
    return parsedBlock(hexBytes(hex), format);
}

DemoBlock parsedBlock(const std::string& hex, ParseState& state) {
    const Bytes bytes = hexBytes(hex);
    return DemoBlock(bytes.data(), static_cast<int32_t>(bytes.size()), NO_ANGLES, state);
}

std::string reencodedHex(const DemoBlock& block, const MessageWriteState& output) {
    const MessageBuffer written = block.encoded(output);
    return hexText(Bytes(written.storage.begin(), written.storage.begin() + written.length));
}

std::string writtenHex(const ServerMessage& message, const MessageWriteState& output) {
    MessageBuffer out(WRITE_CAPACITY);
    message.write(out, output);
    // The buffer has its full capacity from the start, so only the first length bytes are taken.
    return hexText(Bytes(out.storage.begin(), out.storage.begin() + out.length));
}

std::string className(const ServerMessage& message) {
    int status = 0;
    // The demangled name is allocated with malloc and must be released with free. If demangling
    // fails, the raw type name is returned instead.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(message).name(), nullptr, nullptr, &status), std::free);
    return status == 0 ? name.get() : typeid(message).name();
}

std::vector<std::string> classNames(const DemoBlock& block, const ModelRegistry* models) {
    std::vector<std::string> names;
    for (const MessagePtr& message : block.parsedMessages(models)) names.push_back(className(*message));
    return names;
}
