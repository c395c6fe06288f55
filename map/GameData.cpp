/*
 * Finds a map's bytes and hands them to BspMap, stopping with a reason at the first step that
 * fails. floorPlanOf checks the folder, the map name and id1 in that order, then has openPaks load
 * the paks and searches them before the loose file. Both routes end in readPlan, which puts the
 * file's name before the error. The outcome of loading the paks, good or bad, is kept, so later
 * calls on the same object do not try again.
 */
#include "map/GameData.h"

#include <limits>
#include <utility>

#include "base/SystemFile.h"
#include "map/BspMap.h"

namespace {

// A name a demo gives its map, which must not lead out of the maps folder.
bool isMapName(const std::string& map) {
    // Without a slash, backslash or colon the name stays one path component: "e1m2" passes, "a/b"
    // fails. "." and ".." hold none of these, so they are tested by themselves.
    return !map.empty() && map != "." && map != ".." && map.find_first_of("/\\:") == std::string::npos;
}

// The whole file's bytes; false when it cannot be read (after the line that
// says why) or is too large for a map or a pak.
bool readWhole(const std::string& path, BinaryFile& file, const uint8_t*& bytes, int64_t& size) {
    if (!file.openForReading(path)) return false;
    size = file.remaining();
    bytes = file.take(static_cast<size_t>(size));
    return bytes != nullptr;
}

}  // namespace

GameData GameData::none(std::string whyNone) {
    GameData data;
    data.whyNone = std::move(whyNone);
    return data;
}

GameData::GameData(std::string folder) : folder(std::move(folder)) {}

bool GameData::floorPlanOf(const std::string& map, FloorPlan& plan, std::string& reason) {
    // id1() dereferences folder, so this test must come before any use of it.
    if (!folder) {
        reason = whyNone;
        return false;
    }
    if (!isMapName(map)) {
        reason = "the demo names no map file";
        return false;
    }
    if (!isFolder(id1())) {
        reason = "no id1 folder in " + *folder;
        return false;
    }
    if (!openPaks(reason)) return false;
    const std::string name = "maps/" + map + ".bsp";
    // paks holds pak0 first, so walking backwards lets a map in pak1 win over the same name in
    // pak0. The first hit is final, even if its plan cannot be read.
    for (auto pak = paks.rbegin(); pak != paks.rend(); ++pak) {
        const PakArchive::Entry* entry = (*pak)->archive.find(name);
        if (entry)
            return readPlan((*pak)->archive.bytesOf(*entry), entry->length, (*pak)->path + " (" + name + ")", plan,
                            reason);
    }
    const std::string loose = id1() + "/" + name;
    if (!isRegularFile(loose)) {
        reason = name + " is neither in " + id1() + " nor in its paks";
        return false;
    }
    BinaryFile file;
    const uint8_t* bytes = nullptr;
    int64_t size = 0;
    if (!readWhole(loose, file, bytes, size)) {
        reason = "cannot read " + loose;
        return false;
    }
    return readPlan(bytes, size, loose, plan, reason);
}

bool GameData::openPaks(std::string& reason) {
    if (!paksOpened) pakFailure = readPaks();
    paksOpened = true;
    reason = pakFailure;
    return pakFailure.empty();
}

std::string GameData::readPaks() {
    for (int number = 0;; ++number) {
        const std::string path = id1() + "/pak" + std::to_string(number) + ".pak";
        if (!isRegularFile(path)) break;
        // The file stays beside its archive, because the archive keeps a pointer to bytes it does
        // not own.
        auto pak = std::make_unique<OpenPak>();
        pak->path = path;
        const uint8_t* bytes = nullptr;
        int64_t size = 0;
        std::string error = "cannot be read";
        if (!readWhole(path, pak->file, bytes, size) || size > std::numeric_limits<int32_t>::max() ||
            !pak->archive.read(bytes, static_cast<int32_t>(size), error)) {
            // Only the size test can tell this case apart; archive.read is never reached then.
            if (size > std::numeric_limits<int32_t>::max()) error = "too large for a pak file";
            // Paks opened before the failing one go too, so no partial set is ever searched.
            paks.clear();
            return path + ": " + error;
        }
        paks.push_back(std::move(pak));
    }
    return "";
}

bool GameData::readPlan(const uint8_t* bytes, int64_t size, const std::string& name, FloorPlan& plan,
                        std::string& reason) {
    // This text survives only when the size test stops the call, which also keeps the cast below
    // from cutting the size off.
    std::string error = "too large for a map";
    if (size > std::numeric_limits<int32_t>::max() ||
        !BspMap::readFloorPlan(bytes, static_cast<int32_t>(size), plan, error)) {
        reason = name + ": " + error;
        return false;
    }
    return true;
}
