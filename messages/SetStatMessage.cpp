/*
 * Reads a statistic's index byte and 32-bit value and writes both back in that order, whatever the
 * output.
 */
#include "messages/SetStatMessage.h"

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"

SetStatMessage::SetStatMessage(MessageReader& in) {
    index = in.readByte();
    value = in.readLong();
}

void SetStatMessage::write(MessageBuffer& out, const MessageWriteState&) const {
    out.writeByte(opcode());
    out.writeByte(index);
    out.writeLong(value);
}
