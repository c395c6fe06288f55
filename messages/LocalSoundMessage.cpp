#include "messages/LocalSoundMessage.h"

#include "demo/DemoBlock.h"
#include "messages/SoundMessage.h"

LocalSoundMessage::LocalSoundMessage(DemoBlock& block) {
    flags = block.readByte();
    sound = (flags & SoundMessage::SOUND_LARGE_SOUND) ? block.readShort() : block.readByte();
}

void LocalSoundMessage::write(MessageBuffer& out) const {
    out.writeByte(opcode());
    out.writeByte(flags);
    if (flags & SoundMessage::SOUND_LARGE_SOUND) {
        out.writeShort(sound);
    } else {
        out.writeByte(sound);
    }
}
