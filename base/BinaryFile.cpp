#include "base/BinaryFile.h"

#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool BinaryFile::openForReading(const std::string& path) {
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return false;
    // Only a regular file has a size to read: a folder or a pipe opens as
    // no bytes at all.
    struct stat status;
    const bool regular = ::fstat(::fileno(file.get()), &status) == 0 && S_ISREG(status.st_mode);
    const size_t expected = regular ? static_cast<size_t>(status.st_size) : 0;
    // Left uninitialised: the read fills every byte kept.
    bytes.reset(new uint8_t[expected]);
    // A file cut short while it is read holds what was read, and its reader
    // then meets its end early, as with any cut-off file.
    size = std::fread(bytes.get(), 1, expected, file.get());
    position = 0;
    return true;
}

bool BinaryFile::openMemory(const void* data, size_t count) {
    bytes.reset(new uint8_t[count]);
    if (count > 0) std::memcpy(bytes.get(), data, count);
    size = count;
    position = 0;
    return true;
}

bool BinaryFile::read(void* into, size_t count) {
    const uint8_t* from = take(count);
    if (from && count > 0) std::memcpy(into, from, count);
    return from != nullptr;
}

const uint8_t* BinaryFile::take(size_t count) {
    if (count > size - position) return nullptr;
    const uint8_t* at = bytes.get() + position;
    position += count;
    return at;
}
