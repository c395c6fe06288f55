#include "demo/DemoWriter.h"

#include "base/MessageBuffer.h"

namespace {
// Whatever header the recording had, the CD track is written as none forced.
constexpr char HEADER[] = "-1\n";
constexpr size_t ANGLE_BYTES = 12;
}  // namespace

DemoWriter::DemoWriter(const std::string& path) : file(path) {
    if (file.isOpen()) file.write(HEADER, sizeof HEADER - 1);
}

bool DemoWriter::writeBlock(const MessageBuffer& messages, const float viewAngles[3]) {
    const int32_t size = messages.length;
    return file.write(&size, sizeof size) && file.write(viewAngles, ANGLE_BYTES) &&
           file.write(messages.storage.data(), static_cast<size_t>(size));
}
