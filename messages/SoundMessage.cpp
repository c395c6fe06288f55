#include "messages/SoundMessage.h"

#include "demo/DemoBlock.h"

SoundMessage::SoundMessage(DemoBlock& block) : format(block.protocol) {
    flags = block.readByte();
    if (flags & SOUND_VOLUME) volume = block.readByte();
    if (flags & SOUND_ATTENUATION) attenuation = block.readByte();
    entityChannel = block.readShort();
    if (flags & SOUND_LARGE_ENTITY) channel = block.readByte();
    sound = (flags & SOUND_LARGE_SOUND) ? block.readShort() : block.readByte();
    for (int32_t& coordinate : origin) coordinate = format.readCoord(block);
}

void SoundMessage::write(MessageBuffer& out) const {
    out.writeByte(opcode());
    out.writeByte(flags);
    if (flags & SOUND_VOLUME) out.writeByte(volume);
    if (flags & SOUND_ATTENUATION) out.writeByte(attenuation);
    out.writeShort(entityChannel);
    if (flags & SOUND_LARGE_ENTITY) out.writeByte(channel);
    if (flags & SOUND_LARGE_SOUND) {
        out.writeShort(sound);
    } else {
        out.writeByte(sound);
    }
    for (int32_t coordinate : origin) format.writeCoord(out, coordinate);
}
