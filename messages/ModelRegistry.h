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
    // Model numbers a server info can list: a client's model list holds
    // 2048 entries, entry 0 meaning none.
    static constexpr int MODEL_REMAP_SIZE = 2048;

    static ModelRegistry& global();

    void registerModel(int number, const std::string& name);
    // The merged position of the latest server info's model number, at full
    // width: whether a level's protocol can name it is decided when writing.
    int32_t remapModel(int number) const;
    // The name at a 1-based position, or an empty text outside the list.
    const std::string& modelName(int position) const;
    const std::vector<std::string>& modelNames() const { return names; }
    void reset();

private:
    std::vector<std::string> names;
    // Position of each name, so merging a long list stays linear.
    std::unordered_map<std::string, int32_t> positions;
    int32_t remapTable[MODEL_REMAP_SIZE] = {};
};
