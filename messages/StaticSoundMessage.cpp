#include "messages/StaticSoundMessage.h"

#include <memory>

#include "demo/DemoBlock.h"

StaticSoundMessage::StaticSoundMessage(DemoBlock& block, uint8_t opcode)
    : format(block.protocol), readOpcode(opcode) {
    for (int32_t& coordinate : origin) coordinate = format.readCoord(block);
    sound = opcode == LONG_OPCODE_BYTE ? block.readShort() : block.readByte();
    volume = block.readByte();
    attenuation = block.readByte();
}

void StaticSoundMessage::write(MessageBuffer& out) const {
    out.writeByte(readOpcode);
    for (int32_t coordinate : origin) format.writeCoord(out, coordinate);
    if (readOpcode == LONG_OPCODE_BYTE) {
        out.writeShort(sound);
    } else {
        out.writeByte(sound);
    }
    out.writeByte(volume);
    out.writeByte(attenuation);
}

MessagePtr StaticSoundMessage::clone() const { return std::make_unique<StaticSoundMessage>(*this); }
