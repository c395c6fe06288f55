#pragma once

#include <string>

#include "base/ReplacingFile.h"

class MessageBuffer;

// Writes a demo file block by block: the header, then each block's size,
// view angles and message bytes. The file replaces an existing one only when
// commit() succeeds, so a failed write never destroys the previous file.
class DemoWriter {
public:
    explicit DemoWriter(const std::string& path);

    bool isOpen() const { return file.isOpen(); }
    // The first `length` bytes of the buffer as one block; false when they
    // could not all be written, or there are none.
    bool writeBlock(const MessageBuffer& messages, const float viewAngles[3]);
    bool commit() { return file.commit(); }

private:
    ReplacingFile file;
};
