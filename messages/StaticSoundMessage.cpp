/*
 * Reads and writes a static sound, with the opcode alone deciding the width of the sound number.
 */
#include "messages/StaticSoundMessage.h"

#include <memory>

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"

StaticSoundMessage::StaticSoundMessage(MessageReader& in, uint8_t opcode)
    : TwoFormMessage(opcode), format(in.format()) {
    for (int32_t& coordinate : origin) coordinate = in.readCoord();
    // Opcode 44 reads a short here and 29 a byte; no flag in the message tells them apart.
    sound = readInLongForm() ? in.readShort() : in.readByte();
    volume = in.readByte();
    attenuation = in.readByte();
}

void StaticSoundMessage::write(MessageBuffer& out, const MessageWriteState&) const {
    // This is the opcode that was read, so it agrees with the width chosen below.
    out.writeByte(opcode());
    for (int32_t coordinate : origin) format.writeCoord(out, coordinate);
    if (readInLongForm()) {
        out.writeShort(sound);
    } else {
        out.writeByte(sound);
    }
    out.writeByte(volume);
    out.writeByte(attenuation);
}

MessagePtr StaticSoundMessage::clone() const { return std::make_unique<StaticSoundMessage>(*this); }
