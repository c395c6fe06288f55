// Any bytes as a Quake map and as a pak file holding maps: reading must stay
// inside the bytes, end with a plan or a reason, and a plan must hold only
// finite lines, no more than the file has edges, that draw into a picture
// with no number that is not one.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "jobs/PathPicture.h"
#include "map/BspMap.h"
#include "map/PakArchive.h"

namespace {

constexpr size_t SURFEDGE_BYTES = 4;

// The bytes in a block of their own, exactly as long, so that a read past
// them is a read outside the allocation.
std::unique_ptr<uint8_t[]> exactCopy(const uint8_t* data, size_t size) {
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size == 0 ? 1 : size]);
    if (size > 0) std::memcpy(copy.get(), data, size);
    return copy;
}

void readMap(const uint8_t* data, size_t size) {
    const std::unique_ptr<uint8_t[]> bytes = exactCopy(data, size);
    FloorPlan plan;
    std::string error;
    if (!BspMap::readFloorPlan(bytes.get(), static_cast<int32_t>(size), plan, error)) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(plan.lines.empty());
        return;
    }
    FUZZ_CHECK(plan.lines.size() <= size / SURFEDGE_BYTES);
    for (const FloorPlan::Line& line : plan.lines) {
        FUZZ_CHECK(std::isfinite(line.x1) && std::isfinite(line.y1) && std::isfinite(line.x2) &&
                   std::isfinite(line.y2));
    }
    LevelSketch sketch;
    sketch.map = "fuzz";
    sketch.plan = plan;
    const std::string picture = pictureOf({sketch});
    FUZZ_CHECK(picture.find("nan") == std::string::npos && picture.find("inf") == std::string::npos);
    FUZZ_CHECK(picture.size() >= 7 && picture.compare(picture.size() - 7, 7, "</svg>\n") == 0);
}

void readPak(const uint8_t* data, size_t size) {
    const std::unique_ptr<uint8_t[]> bytes = exactCopy(data, size);
    PakArchive pak;
    std::string error;
    if (!pak.read(bytes.get(), static_cast<int32_t>(size), error)) {
        FUZZ_CHECK(!error.empty());
        return;
    }
    for (const std::string name : {"maps/e1m1.bsp", "maps/start.bsp"}) {
        const PakArchive::Entry* entry = pak.find(name);
        if (!entry) continue;
        FUZZ_CHECK(entry->offset >= 0 && entry->length >= 0 &&
                   static_cast<int64_t>(entry->offset) + entry->length <= static_cast<int64_t>(size));
        readMap(pak.bytesOf(*entry), static_cast<size_t>(entry->length));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readMap(data, size);
    readPak(data, size);
    return 0;
}
