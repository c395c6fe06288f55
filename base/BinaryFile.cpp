#include "base/BinaryFile.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "base/Console.h"
#include "base/PageMemory.h"
#include "base/SystemFile.h"

namespace {

// From this size on the bytes go in pages of their own, which the system
// may back with huge pages: faulting in hundreds of megabytes in 4 KiB pages
// costs more than reading them.
constexpr size_t MAPPED_FROM_BYTES = 2 << 20;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool BinaryFile::openForReading(const std::string& path) {
    const std::unique_ptr<std::FILE, FileCloser> file(openFile(path, "rb"));
    if (!file) {
        printLine(openFailureLine(path));
        return false;
    }
    // Only a regular file has a size to read: a folder or a pipe opens as
    // no bytes at all.
    const size_t expected = static_cast<size_t>(regularFileSize(file.get()));
    if (!hold(expected)) return false;
    // A file cut short while it is read holds what was read, and its reader
    // then meets its end early, as with any cut-off file.
    size = std::fread(bytes.get(), 1, expected, file.get());
    return true;
}

bool BinaryFile::openMemory(const void* data, size_t count) {
    if (!hold(count)) return false;
    if (count > 0) std::memcpy(bytes.get(), data, count);
    return true;
}

// Drops the bytes held so far either way, so that no read goes on in them.
bool BinaryFile::hold(size_t count) {
    bytes = allocate(count);
    position = 0;
    size = bytes ? count : 0;
    return bytes != nullptr;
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

std::unique_ptr<uint8_t[], BinaryFile::Release> BinaryFile::allocate(size_t count) {
    if (count >= MAPPED_FROM_BYTES) {
        if (void* pages = allocatePages(count)) return {static_cast<uint8_t*>(pages), Release{count}};
    }
    return {new (std::nothrow) uint8_t[count], Release{}};
}

void BinaryFile::Release::operator()(uint8_t* at) const {
    if (mappedBytes > 0) {
        releasePages(at, mappedBytes);
    } else {
        delete[] at;
    }
}
