/*
 * Merges the model names of successive levels into one list and translates each level's numbers
 * into it. Registration updates the name list, the name lookup and the newest level's table
 * together, while lookups read the table of the level asked for. Names are only appended, so a
 * position holds until reset() empties all three.
 */
#include "messages/ModelRegistry.h"

int32_t ModelRegistry::beginLevel() {
    levels.push_back(levels.empty() ? RemapTable{} : levels.back());
    return static_cast<int32_t>(levels.size()) - 1;
}

void ModelRegistry::registerModel(int number, const std::string& name) {
    // The offered position counts the name as already appended: with 2 names stored a new one gets
    // 3, while a known name keeps its old position.
    const auto [entry, added] = positions.try_emplace(name, static_cast<int32_t>(names.size()) + 1);
    if (added) names.push_back(name);
    // Without a level there is no table to fill, so the first name opens level 0.
    if (levels.empty()) beginLevel();
    // Numbers past the table are past every client's model list too.
    if (number >= 0 && number < MODEL_REMAP_SIZE) levels.back()[static_cast<size_t>(number)] = entry->second;
}

int32_t ModelRegistry::remapModel(int32_t level, int number) const {
    if (level < 0 || level >= static_cast<int32_t>(levels.size())) return 0;
    return number >= 0 && number < MODEL_REMAP_SIZE ? levels[static_cast<size_t>(level)][static_cast<size_t>(number)] : 0;
}

std::vector<std::string> ModelRegistry::levelModelNames(const std::vector<int32_t>& levelPositions) const {
    if (levelPositions.empty()) return {};
    const std::string& world = modelName(levelPositions.front());
    std::vector<std::string> level(names.size(), world);
    for (const int32_t position : levelPositions) {
        if (position >= 1 && position <= static_cast<int32_t>(names.size())) level[position - 1] = names[position - 1];
    }
    // Repeated after the loop, which may have put another model in position 1: names a, b, c with
    // positions 3, 1 give c, c, c.
    if (!level.empty()) level.front() = world;
    return level;
}

const std::string& ModelRegistry::modelName(int position) const {
    static const std::string none;
    return position >= 1 && position <= static_cast<int>(names.size()) ? names[position - 1] : none;
}

void ModelRegistry::reset() {
    names.clear();
    positions.clear();
    levels.clear();
}
