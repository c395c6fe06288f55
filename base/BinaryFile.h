#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// One open file, read or written as raw bytes. Every read and write says
// whether all of its bytes went through; the file closes with the object.
class BinaryFile {
public:
    BinaryFile() = default;
    ~BinaryFile();
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    bool openForReading(const std::string& path);
    // Reads from a copy of the given bytes, with the same code as a file on disk.
    bool openMemory(const void* data, size_t size);

    bool isOpen() const { return file != nullptr; }
    bool read(void* into, size_t count);
    bool readByte(uint8_t& byte) { return read(&byte, 1); }
    // Bytes between the read position and the end of the file.
    int64_t remaining() const;

private:
    std::FILE* file = nullptr;
    std::string memoryCopy;
    int64_t size = 0;      // taken when the file is opened
    int64_t position = 0;  // bytes read so far
};
