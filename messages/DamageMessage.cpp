#include "messages/DamageMessage.h"

#include "demo/DemoBlock.h"

DamageMessage::DamageMessage(DemoBlock& block) : format(block.protocol) {
    armour = block.readByte();
    blood = block.readByte();
    for (int32_t& coordinate : origin) coordinate = format.readCoord(block);
}

void DamageMessage::write(MessageBuffer& out) const {
    out.writeByte(opcode());
    out.writeByte(armour);
    out.writeByte(blood);
    for (int32_t coordinate : origin) format.writeCoord(out, coordinate);
}
