/*
 * Reads a level's header, switching the reader to its protocol and entering its level, and writes
 * it back with a model list rebuilt from the merged one. Reading turns the model names into merged
 * positions, which are all the message keeps of them. Writing therefore needs the registry that
 * handed out those positions, or the model list comes out empty.
 */
#include "messages/ServerInfoMessage.h"

#include <algorithm>
#include <cstdio>

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"
#include "messages/BlockRefusal.h"
#include "messages/MessageWriteState.h"
#include "messages/ModelRegistry.h"

namespace {

std::string hexFlags(uint32_t flags) {
    // The longest text, 0xFFFFFFFF, takes 11 characters with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", flags);
    return text;
}

}  // namespace

ServerInfoMessage::ServerInfoMessage(MessageReader& in) {
    protocol = static_cast<int32_t>(in.readLong());
    if (!ProtocolFormat::isKnown(protocol)) {
        throw BlockRefusal(BlockRefusal::Reason::UNSUPPORTED_PROTOCOL,
                           "Unsupported protocol " + std::to_string(protocol));
    }
    if (protocol == ProtocolFormat::RMQ) protocolFlags = in.readLong();
    // For other protocols the flags are still 0 and pass.
    if (protocolFlags & ~ProtocolFormat::SUPPORTED_FLAGS) {
        throw BlockRefusal(BlockRefusal::Reason::UNSUPPORTED_PROTOCOL,
                           "Unsupported protocol flags " + hexFlags(protocolFlags));
    }
    // Only a checked format reaches the reader; a refused header throws before this and leaves the
    // format in effect.
    in.switchFormat(ProtocolFormat{protocol, protocolFlags});
    maxClients = in.readByte();
    gameType = in.readByte();
    levelName = in.readString();
    readModelNames(in);
    for (std::string name = in.readString(); !name.empty(); name = in.readString()) {
        soundNames.push_back(name);
    }
}

// The first reading merges the level's names; a replay finds them merged.
void ServerInfoMessage::readModelNames(MessageReader& in) {
    // The level must be entered before its names are registered and looked up, since the same
    // number can mean another model in another level.
    in.enterLevel(in.beginLevel());
    for (int number = 1;; ++number) {
        const std::string name = in.readString();
        if (name.empty()) break;
        in.registerModel(number, name);
        const int32_t position = in.remapModel(number);
        // Position 0 means the number maps to no model, so it is left out of the list.
        if (position > 0) modelPositions.push_back(position);
    }
}

void ServerInfoMessage::write(MessageBuffer& out, const MessageWriteState& output) const {
    out.writeByte(opcode());
    out.writeLong(static_cast<uint32_t>(protocol));
    if (protocol == ProtocolFormat::RMQ) out.writeLong(protocolFlags);
    out.writeByte(maxClients);
    out.writeByte(gameType);
    out.writeString(levelName);
    // Names past the last model number the protocol can send could never be referred to.
    std::vector<std::string> models =
        output.models ? output.models->levelModelNames(modelPositions) : std::vector<std::string>{};
    // Never as a level's only model, which the client would take for its world.
    if (!models.empty() && output.appendedModel) models.emplace_back(output.appendedModel);
    const ProtocolFormat format{protocol, protocolFlags};
    // The limit counts the appended model too: under protocol 15, 300 names are cut to the first
    // 255.
    const size_t modelCount = std::min<size_t>(models.size(), static_cast<size_t>(format.modelLimit()));
    for (size_t i = 0; i < modelCount; ++i) out.writeString(models[i]);
    // An empty name ends the list, which is how the reading loop knows where to stop.
    out.writeByte(0);
    for (const std::string& name : soundNames) out.writeString(name);
    out.writeByte(0);
}
