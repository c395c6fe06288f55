#include "messages/ParticleMessage.h"

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"

ParticleMessage::ParticleMessage(MessageReader& in) : format(in.format()) {
    for (int32_t& coordinate : origin) coordinate = in.readCoord();
    for (uint8_t& component : direction) component = in.readByte();
    count = in.readByte();
    colour = in.readByte();
}

void ParticleMessage::write(MessageBuffer& out, const MessageWriteState&) const {
    out.writeByte(opcode());
    for (int32_t coordinate : origin) format.writeCoord(out, coordinate);
    for (uint8_t component : direction) out.writeByte(component);
    out.writeByte(count);
    out.writeByte(colour);
}
