/*
 * Reads and writes a sound whose layout is set by its own flag byte. The constructor and write()
 * test the same bits in the same order, so a change to one needs the same change in the other.
 */
#include "messages/SoundMessage.h"

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"

SoundMessage::SoundMessage(MessageReader& in) : format(in.format()) {
    flags = in.readByte();
    if (flags & SOUND_VOLUME) volume = in.readByte();
    if (flags & SOUND_ATTENUATION) attenuation = in.readByte();
    entityChannel = in.readShort();
    if (flags & SOUND_LARGE_ENTITY) channel = in.readByte();
    sound = (flags & SOUND_LARGE_SOUND) ? in.readShort() : in.readByte();
    for (int32_t& coordinate : origin) coordinate = in.readCoord();
}

void SoundMessage::write(MessageBuffer& out, const MessageWriteState&) const {
    out.writeByte(opcode());
    out.writeByte(flags);
    // The bit decides, not the value: a volume of 255 read with its bit set is written out again.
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
