/*
 * Reads a burst of particles or builds one at a position, and writes it in the format stored with
 * it, so raw coordinates keep the width they were made for.
 */
#include "messages/ParticleMessage.h"

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"

ParticleMessage::ParticleMessage(MessageReader& in) : format(in.format()) {
    for (int32_t& coordinate : origin) coordinate = in.readCoord();
    for (uint8_t& component : direction) component = in.readByte();
    count = in.readByte();
    colour = in.readByte();
}

ParticleMessage::ParticleMessage(const float position[3], uint8_t count, uint8_t colour, const ProtocolFormat& format)
    : count(count), colour(colour), format(format) {
    // The direction keeps its zeros; with 16-bit coordinates, 10.3 units become 82, the whole part
    // of 82.4 eighths.
    for (int axis = 0; axis < 3; ++axis) origin[axis] = format.coordFromUnits(position[axis]);
}

void ParticleMessage::write(MessageBuffer& out, const MessageWriteState&) const {
    out.writeByte(opcode());
    for (int32_t coordinate : origin) format.writeCoord(out, coordinate);
    for (uint8_t component : direction) out.writeByte(component);
    out.writeByte(count);
    out.writeByte(colour);
}
