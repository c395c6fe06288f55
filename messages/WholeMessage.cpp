/*
 * Writes a message into a scratch buffer first, so its size is known before the target is touched.
 */
#include "messages/WholeMessage.h"

#include "base/MessageBuffer.h"
#include "messages/ServerMessage.h"

MessageBuffer writtenAlone(const ServerMessage& message, const MessageWriteState& writing) {
    MessageBuffer part(ADDED_MESSAGE_CAPACITY);
    message.write(part, writing);
    return part;
}

bool appendWhole(MessageBuffer& writer, const ServerMessage& message, const MessageWriteState& writing,
                 int32_t keepFree) {
    MessageBuffer part = writtenAlone(message, writing);
    // With capacity 1000, cursor 900 and keepFree 60, a part of 40 bytes still fits and one of 41
    // does not.
    if (part.overflowed() || part.length > writer.capacity - writer.cursor - keepFree) return false;
    part.cursor = 0;
    part.copyTo(writer, -1);
    return true;
}
