#pragma once

#include <cstdio>
#include <memory>
#include <string>

// Writes a new version of a file without ever destroying the old one: the
// bytes go to a temporary file in the target's folder, which replaces the
// target only on commit(), once everything has been written and flushed.
// A writer destroyed without a successful commit removes its temporary file
// and leaves the target as it was.
class ReplacingFile {
public:
    explicit ReplacingFile(const std::string& targetPath);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    bool isOpen() const { return file != nullptr; }
    std::FILE* stream() { return file; }
    bool write(const void* data, size_t count);
    // Flushes, syncs and renames over the target. False leaves the target untouched.
    bool commit();

private:
    void discard();
    std::string target;
    std::string temporary;
    // A buffer large enough that a demo of millions of small blocks goes to
    // the disk in few writes; it outlives the stream that uses it.
    std::unique_ptr<char[]> buffer;
    std::FILE* file = nullptr;
};
