/*
 * Opens a buffered stream on a temporary file, takes the writes, and either renames the file over
 * the target or removes it. An empty temporary name means nothing is left to remove, and a null
 * file that nothing is open, so discard() may run after any outcome.
 */
#include "base/ReplacingFile.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t BUFFER_BYTES = 1 << 20;

// New files get the usual permissions (0666 less the umask); a replaced file keeps its own.
mode_t modeFor(const std::string& target) {
    struct stat existing;
    if (::stat(target.c_str(), &existing) == 0) return existing.st_mode & 07777;
    // The mask can only be read by setting it, so it is put back at once; with 022 a new file gets
    // 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

ReplacingFile::ReplacingFile(const std::string& targetPath) : target(targetPath) {
    temporary = target + ".tmp-XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) {
        temporary.clear();
        return;
    }
    ::fchmod(descriptor, modeFor(target));
    file = ::fdopen(descriptor, "wb");
    if (!file) {
        ::close(descriptor);
        discard();
        return;
    }
    buffer.reset(new char[BUFFER_BYTES]);
    std::setvbuf(file, buffer.get(), _IOFBF, BUFFER_BYTES);
}

ReplacingFile::~ReplacingFile() { discard(); }

bool ReplacingFile::write(const void* data, size_t count) {
    return file && count > 0 && std::fwrite(data, 1, count, file) == count;
}

bool ReplacingFile::commit() {
    if (!file) return false;
    // Synced before the rename, so the target's name is not moved to bytes still on their way to
    // the disk.
    const bool flushed = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    const bool closed = std::fclose(file) == 0;
    // fclose() gives up the stream even when it fails, so discard() must not close it again.
    file = nullptr;
    if (!flushed || !closed || std::rename(temporary.c_str(), target.c_str()) != 0) {
        discard();
        return false;
    }
    temporary.clear();
    return true;
}

void ReplacingFile::discard() {
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
    if (!temporary.empty()) {
        std::remove(temporary.c_str());
        temporary.clear();
    }
}
