/*
 * Reads the damage fields in wire order and writes them back in that order, sizing the coordinates
 * by the format copied when the message was read.
 */
#include "messages/DamageMessage.h"

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"

DamageMessage::DamageMessage(MessageReader& in) : format(in.format()) {
    armour = in.readByte();
    blood = in.readByte();
    for (int32_t& coordinate : origin) coordinate = in.readCoord();
}

void DamageMessage::write(MessageBuffer& out, const MessageWriteState&) const {
    out.writeByte(opcode());
    out.writeByte(armour);
    out.writeByte(blood);
    for (int32_t coordinate : origin) format.writeCoord(out, coordinate);
}
