/*
 * Turns a pak's bytes into a list of entries that find searches by name. read checks the
 * signature, then the directory's place, then each entry's place, and gives up at the first fault
 * with an empty list. The bytes must outlive the archive, since bytesOf points into them.
 */
#include "map/PakArchive.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "base/ByteCursor.h"

namespace {

constexpr int32_t HEADER_BYTES = 12;
constexpr int32_t ENTRY_BYTES = 64;
constexpr int32_t NAME_BYTES = 56;

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Whether length bytes from offset lie inside size bytes.
bool inside(int64_t offset, int64_t length, int64_t size) {
    // The 64-bit sum cannot overflow for 32-bit values: offset 2147483647 with length 1 gives
    // 2147483648 and is refused, not wrapped to a negative number.
    return offset >= 0 && length >= 0 && offset + length <= size;
}

// The name field, up to its first NUL; the cursor ends past the field.
std::string nameAt(ByteCursor& in) {
    std::string name;
    bool ended = false;
    // All 56 bytes are read even after the NUL, because the offset and length follow the full
    // field. A name without a NUL uses the whole field.
    for (int32_t i = 0; i < NAME_BYTES; ++i) {
        const char byte = static_cast<char>(in.readByte());
        ended = ended || byte == 0;
        if (!ended) name.push_back(byte);
    }
    return name;
}

}  // namespace

bool PakArchive::read(const uint8_t* bytes, int32_t size, std::string& error) {
    data = bytes;
    entries.clear();
    if (size < HEADER_BYTES || std::memcmp(bytes, "PACK", 4) != 0) {
        error = "not a pak file";
        return false;
    }
    ByteCursor header(bytes, size, 4);
    // Read as signed, so a value with its top bit set turns negative and inside refuses it.
    const int64_t directory = static_cast<int32_t>(header.readLong());
    const int64_t directoryBytes = static_cast<int32_t>(header.readLong());
    // The directory must hold whole entries: 128 bytes make two, 100 are refused.
    if (!inside(directory, directoryBytes, size) || directoryBytes % ENTRY_BYTES != 0) {
        error = "its directory lies outside the file";
        return false;
    }
    for (int64_t at = directory; at < directory + directoryBytes; at += ENTRY_BYTES) {
        ByteCursor in(bytes, size, static_cast<int32_t>(at));
        Entry entry{nameAt(in), 0, 0};
        entry.offset = static_cast<int32_t>(in.readLong());
        entry.length = static_cast<int32_t>(in.readLong());
        if (!inside(entry.offset, entry.length, size)) {
            error = "its entry " + entry.name + " lies outside the file";
            entries.clear();
            return false;
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

const PakArchive::Entry* PakArchive::find(const std::string& name) const {
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&name](const Entry& entry) { return sameName(entry.name, name); });
    // The pointer leads into entries, so it holds only until the next read.
    return found == entries.end() ? nullptr : &*found;
}
