#include "base/BinaryFile.h"

BinaryFile::~BinaryFile() {
    if (file) std::fclose(file);
}

bool BinaryFile::openForReading(const std::string& path) {
    file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    std::rewind(file);
    return true;
}

bool BinaryFile::openMemory(const void* data, size_t count) {
    // fmemopen refuses an empty buffer: one spare byte, never read, avoids that.
    memoryCopy.assign(static_cast<const char*>(data), count);
    memoryCopy.push_back('\0');
    file = fmemopen(memoryCopy.data(), memoryCopy.size(), "rb");
    size = static_cast<int64_t>(count);
    return file != nullptr;
}

bool BinaryFile::read(void* into, size_t count) {
    if (!file || static_cast<int64_t>(count) > remaining()) return false;
    const size_t got = std::fread(into, 1, count, file);
    position += static_cast<int64_t>(got);
    return got == count;
}

// Kept by counting what was read, since asking the stream each time costs
// more than reading a small block.
int64_t BinaryFile::remaining() const { return file && size > position ? size - position : 0; }
