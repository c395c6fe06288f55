#include "messages/SoundMessage.h"

#include "demo/DemoBlock.h"

SoundMessage::SoundMessage(DemoBlock& block) {
    flags = block.readByte();
    if (flags & SOUND_VOLUME) volume = block.readByte();
    if (flags & SOUND_ATTENUATION) attenuation = block.readByte();
    for (uint8_t& byte : payload) byte = block.readByte();
}

void SoundMessage::write(MessageBuffer& out) const {
    out.writeByte(opcode());
    out.writeByte(flags);
    if (flags & SOUND_VOLUME) out.writeByte(volume);
    if (flags & SOUND_ATTENUATION) out.writeByte(attenuation);
    for (uint8_t byte : payload) out.writeByte(byte);
}
