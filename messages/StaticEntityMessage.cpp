#include "messages/StaticEntityMessage.h"

#include <memory>

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"

StaticEntityMessage::StaticEntityMessage(MessageReader& in, uint8_t opcode) : readOpcode(opcode) {
    state.read(in, opcode == LONG_OPCODE_BYTE);
}

void StaticEntityMessage::write(MessageBuffer& out) const {
    const bool longForm = state.needsLongForm(readOpcode == LONG_OPCODE_BYTE);
    out.writeByte(longForm ? LONG_OPCODE_BYTE : OPCODE_BYTE);
    state.write(out, longForm);
}

MessagePtr StaticEntityMessage::clone() const { return std::make_unique<StaticEntityMessage>(*this); }
