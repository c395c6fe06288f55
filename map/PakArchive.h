#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The directory of a Quake pak file ("PACK", then where its directory lies;
// each entry a name of up to 56 bytes, where its file starts and how long it
// is) over the pak's bytes, which it does not own. Every entry must lie
// inside the bytes, so a file found in it can be read as it stands.
class PakArchive {
public:
    struct Entry {
        std::string name;  // "maps/e1m2.bsp"
        int32_t offset;
        int32_t length;
    };

    // False, with why in error, when the bytes are no pak this reads.
    bool read(const uint8_t* bytes, int32_t size, std::string& error);
    // The entry of that name, in any letter case, or null. Where names
    // repeat, the first counts, as the engines find it.
    const Entry* find(const std::string& name) const;
    const uint8_t* bytesOf(const Entry& entry) const { return data + entry.offset; }

private:
    const uint8_t* data = nullptr;
    std::vector<Entry> entries;
};
