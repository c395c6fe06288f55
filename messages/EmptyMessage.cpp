/*
 * Writes the single opcode byte that the concrete class supplies through opcode().
 */
#include "messages/EmptyMessage.h"

#include "base/MessageBuffer.h"

void EmptyMessage::write(MessageBuffer& out) const { out.writeByte(opcode()); }
