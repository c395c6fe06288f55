/*
 * Reads and writes the flags byte first, because it decides the width of the sound number; the
 * flags are kept as read, so the number is written as wide as it came.
 */
#include "messages/LocalSoundMessage.h"

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"
#include "messages/SoundMessage.h"

LocalSoundMessage::LocalSoundMessage(MessageReader& in) {
    flags = in.readByte();
    sound = (flags & SoundMessage::SOUND_LARGE_SOUND) ? in.readShort() : in.readByte();
}

void LocalSoundMessage::write(MessageBuffer& out, const MessageWriteState&) const {
    out.writeByte(opcode());
    out.writeByte(flags);
    if (flags & SoundMessage::SOUND_LARGE_SOUND) {
        out.writeShort(sound);
    } else {
        out.writeByte(sound);
    }
}
