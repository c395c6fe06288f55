#include "messages/ModelRegistry.h"

#include <algorithm>

ModelRegistry& ModelRegistry::global() {
    static ModelRegistry registry;
    return registry;
}

void ModelRegistry::registerModel(int number, const std::string& name) {
    auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) found = names.insert(names.end(), name);
    const int32_t position = static_cast<int32_t>(found - names.begin()) + 1;
    // Numbers past the table cannot be referred to by a one-byte model field anyway.
    if (number >= 0 && number < MODEL_REMAP_SIZE) {
        remapTable[number] = position <= MAX_WIRE_MODELS ? position : 0;
    }
}

int32_t ModelRegistry::remapModel(int number) const {
    return number >= 0 && number < MODEL_REMAP_SIZE ? remapTable[number] : 0;
}

const std::string& ModelRegistry::modelName(int position) const {
    static const std::string none;
    return position >= 1 && position <= static_cast<int>(names.size()) ? names[position - 1] : none;
}

void ModelRegistry::reset() {
    names.clear();
    std::fill(std::begin(remapTable), std::end(remapTable), 0);
}
