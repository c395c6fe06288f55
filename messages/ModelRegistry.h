#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The model names of every server info parsed so far, merged into one list,
// and for each level (each server info, in demo order) the table that maps
// its model numbers to 1-based positions in that list. Keeping every
// level's table lets a block be read again later with the numbers it was
// recorded with.
class ModelRegistry {
public:
    // Model numbers a server info can list: a client's model list holds
    // 2048 entries, entry 0 meaning none.
    static constexpr int MODEL_REMAP_SIZE = 2048;

    // Starts the table of a new level from the one before it, whose entries
    // past the new level's list stay in force; returns the level's number.
    int32_t beginLevel();
    int32_t levelCount() const { return static_cast<int32_t>(levels.size()); }
    // Merges the number-th model name of the latest level.
    void registerModel(int number, const std::string& name);
    // The merged position of a level's model number, at full width: whether
    // a level's protocol can name it is decided when writing. Before any
    // level (-1) every number maps to nothing.
    int32_t remapModel(int32_t level, int number) const;
    // The same for the latest level.
    int32_t remapModel(int number) const { return remapModel(static_cast<int32_t>(levels.size()) - 1, number); }
    // The name at a 1-based position, or an empty text outside the list.
    const std::string& modelName(int position) const;
    const std::vector<std::string>& modelNames() const { return names; }
    // The merged list as one level's server info gives it: the level's own
    // names keep their positions, its world map (the first of levelPositions)
    // also takes position 1, where a client looks for the world, and every
    // other position names that world too. A client then loads no map of
    // another level, whose sub-models would replace this level's, and no
    // model that this level's entities, numbered by merged position, never use.
    // A level without models of its own gets none.
    std::vector<std::string> levelModelNames(const std::vector<int32_t>& levelPositions) const;
    void reset();

private:
    using RemapTable = std::array<int32_t, MODEL_REMAP_SIZE>;

    std::vector<std::string> names;
    // Position of each name, so merging a long list stays linear.
    std::unordered_map<std::string, int32_t> positions;
    std::vector<RemapTable> levels;
};
