#include "demo/DemoWriter.h"

#include <cstring>

#include "base/MessageBuffer.h"

namespace {
// Whatever header the recording had, the CD track is written as none forced.
constexpr char HEADER[] = "-1\n";
constexpr size_t ANGLE_BYTES = 12;
}  // namespace

DemoWriter::DemoWriter(const std::string& path) : file(path) {
    if (file.isOpen()) file.write(HEADER, sizeof HEADER - 1);
}

// The size and the angles go out as one piece: a demo has millions of blocks.
bool DemoWriter::writeBlock(const MessageBuffer& messages, const float viewAngles[3]) {
    const int32_t size = messages.length;
    uint8_t header[sizeof size + ANGLE_BYTES];
    std::memcpy(header, &size, sizeof size);
    std::memcpy(header + sizeof size, viewAngles, ANGLE_BYTES);
    return file.write(header, sizeof header) && file.write(messages.storage.data(), static_cast<size_t>(size));
}
