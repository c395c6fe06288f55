#include "messages/ModelRegistry.h"

#include <algorithm>

ModelRegistry& ModelRegistry::global() {
    static ModelRegistry registry;
    return registry;
}

void ModelRegistry::registerModel(int number, const std::string& name) {
    const auto [entry, added] = positions.try_emplace(name, static_cast<int32_t>(names.size()) + 1);
    if (added) names.push_back(name);
    const int32_t position = entry->second;
    // Numbers past the table cannot be referred to by a one-byte model field anyway.
    if (number >= 0 && number < MODEL_REMAP_SIZE) {
        remapTable[number] = position <= MAX_WIRE_MODELS ? position : 0;
    }
}

int32_t ModelRegistry::remapModel(int number) const {
    return number >= 0 && number < MODEL_REMAP_SIZE ? remapTable[number] : 0;
}

std::vector<std::string> ModelRegistry::levelModelNames(const std::vector<int32_t>& levelPositions) const {
    if (levelPositions.empty()) return {};
    const std::string& world = modelName(levelPositions.front());
    std::vector<std::string> level(names.size(), world);
    for (const int32_t position : levelPositions) {
        if (position >= 1 && position <= static_cast<int32_t>(names.size())) level[position - 1] = names[position - 1];
    }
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
    std::fill(std::begin(remapTable), std::end(remapTable), 0);
}
