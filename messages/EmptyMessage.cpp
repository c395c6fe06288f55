#include "messages/EmptyMessage.h"

#include "demo/MessageBuffer.h"

void EmptyMessage::write(MessageBuffer& out) const { out.writeByte(opcode()); }
