#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The model names of every server info parsed so far, merged into one list,
// and the table that maps the latest server info's model numbers to
// 1-based positions in that list.
class ModelRegistry {
public:
    static constexpr int MODEL_REMAP_SIZE = 500;
    // Model numbers go on the wire as one byte: positions past this are not
    // addressable and remap to 0 (no model), and server infos list only these.
    static constexpr int MAX_WIRE_MODELS = 255;

    static ModelRegistry& global();

    void registerModel(int number, const std::string& name);
    int32_t remapModel(int number) const;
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
    std::vector<std::string> names;
    // Position of each name, so merging a long list stays linear.
    std::unordered_map<std::string, int32_t> positions;
    int32_t remapTable[MODEL_REMAP_SIZE] = {};
};
