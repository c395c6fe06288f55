#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/BinaryFile.h"
#include "map/FloorPlan.h"
#include "map/PakArchive.h"

// The Quake game data that maps are read from: the folder that holds id1/.
// A map is looked for as the engines look for it: in id1's pak files from
// the highest number down (pak0.pak, pak1.pak… up to the first number
// missing), then loose in id1/maps/. Pak files are read once, when a map is
// first looked for.
class GameData {
public:
    // No folder: no map is found, and whyNone says why ("no game folder given").
    static GameData none(std::string whyNone);
    explicit GameData(std::string folder);

    // The floor plan of the map named as a demo names it ("e1m2"). False,
    // with the reason (which names the file at fault), when there is none.
    bool floorPlanOf(const std::string& map, FloorPlan& plan, std::string& reason);

private:
    struct OpenPak {
        std::string path;
        BinaryFile file;
        PakArchive archive;
    };

    GameData() = default;
    std::string id1() const { return *folder + "/id1"; }
    // False, with the reason, when a pak cannot be read: a map found in
    // the others might not be the one the engines load.
    bool openPaks(std::string& reason);
    // "" when all were read, else what is wrong with the first that was not.
    std::string readPaks();
    static bool readPlan(const uint8_t* bytes, int64_t size, const std::string& name, FloorPlan& plan,
                         std::string& reason);

    std::optional<std::string> folder;
    std::string whyNone;
    bool paksOpened = false;
    std::string pakFailure;
    std::vector<std::unique_ptr<OpenPak>> paks;  // pak0 first
};
