#include "messages/ParticleMessage.h"

#include "demo/DemoBlock.h"

ParticleMessage::ParticleMessage(DemoBlock& block) : format(block.protocol) {
    for (int32_t& coordinate : origin) coordinate = format.readCoord(block);
    for (uint8_t& component : direction) component = block.readByte();
    count = block.readByte();
    colour = block.readByte();
}

void ParticleMessage::write(MessageBuffer& out) const {
    out.writeByte(opcode());
    for (int32_t coordinate : origin) format.writeCoord(out, coordinate);
    for (uint8_t component : direction) out.writeByte(component);
    out.writeByte(count);
    out.writeByte(colour);
}
