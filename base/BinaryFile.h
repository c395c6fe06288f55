#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// A whole file's bytes, read in one piece when it is opened, and a read
// position over them. Every read says whether all of its bytes were there;
// none steps outside the file. Views of the bytes stay valid as long as the
// object (moved or not) lives, so a demo can keep its blocks in the file's
// own bytes instead of copying each.
class BinaryFile {
public:
    BinaryFile() = default;
    BinaryFile(BinaryFile&&) = default;
    BinaryFile& operator=(BinaryFile&&) = default;

    // False when the file cannot be opened (after a console line that says
    // why), or there is no memory to hold it.
    bool openForReading(const std::string& path);
    // Reads from a copy of the given bytes, with the same code as a file on disk.
    bool openMemory(const void* data, size_t size);

    bool read(void* into, size_t count);
    bool readByte(uint8_t& byte) { return read(&byte, 1); }
    // The next count bytes, in place, with the position moved past them;
    // nullptr, with the position unmoved, when fewer remain.
    const uint8_t* take(size_t count);
    // Bytes between the read position and the end of the file.
    int64_t remaining() const { return static_cast<int64_t>(size - position); }

private:
    // Frees what allocate() gave: pages mapped for a large file, else an array.
    struct Release {
        size_t mappedBytes;  // 0 for an array
        void operator()(uint8_t* at) const;
    };
    // Room for count bytes, left uninitialised: the read fills every byte
    // kept. Empty when the system has no room for them.
    static std::unique_ptr<uint8_t[], Release> allocate(size_t count);
    // Room for a new file of count bytes in place of the old one; false when
    // there is none, and then no bytes at all.
    bool hold(size_t count);

    std::unique_ptr<uint8_t[], Release> bytes;
    size_t size = 0;
    size_t position = 0;
};
