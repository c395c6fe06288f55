/*
 * Collects a file's new contents in a temporary file and renames that over the target on commit. A
 * null stream marks a writer that never opened or has finished.
 */
#include "base/ReplacingFile.h"

#include "base/Console.h"
#include "base/SystemFile.h"

namespace {
constexpr size_t BUFFER_BYTES = 1 << 20;
}

ReplacingFile::ReplacingFile(const std::string& targetPath) : target(targetPath) {
    file = createTemporaryBeside(target, temporary);
    if (!file) {
        printLine(openFailureLine(target));
        return;
    }
    buffer.reset(new char[BUFFER_BYTES]);
    // setvbuf has to come before any other operation on the stream.
    std::setvbuf(file, buffer.get(), _IOFBF, BUFFER_BYTES);
}

ReplacingFile::~ReplacingFile() { discard(); }

bool ReplacingFile::write(const void* data, size_t count) {
    return file && count > 0 && std::fwrite(data, 1, count, file) == count;
}

bool ReplacingFile::commit() {
    if (!file) return false;
    const bool flushed = syncFile(file);
    // Closed even after a failed flush, then nulled so that discard() cannot close it twice.
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    if (!flushed || !closed || !replaceFile(temporary, target)) {
        discard();
        return false;
    }
    // The name now belongs to no file, so the destructor has nothing to remove.
    temporary.clear();
    return true;
}

void ReplacingFile::discard() {
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
    if (!temporary.empty()) {
        removeFile(temporary);
        temporary.clear();
    }
}
