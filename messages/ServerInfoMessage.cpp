#include "messages/ServerInfoMessage.h"

#include <algorithm>

#include "demo/DemoBlock.h"
#include "messages/ModelRegistry.h"

ServerInfoMessage::ServerInfoMessage(DemoBlock& block) {
    protocol = static_cast<int32_t>(block.readLong());
    maxClients = block.readByte();
    gameType = block.readByte();
    levelName = block.readString();
    ModelRegistry& registry = ModelRegistry::global();
    for (int number = 1;; ++number) {
        const std::string name = block.readString();
        if (name.empty()) break;
        registry.registerModel(number, name);
        const int32_t position = registry.remapModel(number);
        if (position > 0) modelPositions.push_back(position);
    }
    for (std::string name = block.readString(); !name.empty(); name = block.readString()) {
        soundNames.push_back(name);
    }
}

void ServerInfoMessage::write(MessageBuffer& out) const {
    out.writeByte(opcode());
    out.writeLong(static_cast<uint32_t>(protocol));
    out.writeByte(maxClients);
    out.writeByte(gameType);
    out.writeString(levelName);
    // Names past the last one-byte model number could never be referred to.
    const std::vector<std::string> models = ModelRegistry::global().levelModelNames(modelPositions);
    const size_t modelCount = std::min<size_t>(models.size(), ModelRegistry::MAX_WIRE_MODELS);
    for (size_t i = 0; i < modelCount; ++i) out.writeString(models[i]);
    out.writeByte(0);
    for (const std::string& name : soundNames) out.writeString(name);
    out.writeByte(0);
}
