/*
 * Writes the single byte that makes up a message without fields.
 */
#include "messages/EmptyMessage.h"

#include "base/MessageBuffer.h"

void EmptyMessage::write(MessageBuffer& out, const MessageWriteState&) const { out.writeByte(opcode()); }
