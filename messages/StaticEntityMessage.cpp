/*
 * Reads a static entity in the form its opcode names and writes it back through its EntityState.
 */
#include "messages/StaticEntityMessage.h"

#include <memory>

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"

StaticEntityMessage::StaticEntityMessage(MessageReader& in, uint8_t opcode) : TwoFormMessage(opcode) {
    state.read(in, readInLongForm());
}

void StaticEntityMessage::write(MessageBuffer& out, const MessageWriteState&) const {
    // The state has the last word on the form, so the opcode byte follows this result and not
    // opcode().
    const bool longForm = state.needsLongForm(readInLongForm());
    out.writeByte(longForm ? LONG_OPCODE_BYTE : OPCODE_BYTE);
    state.write(out, longForm);
}

MessagePtr StaticEntityMessage::clone() const { return std::make_unique<StaticEntityMessage>(*this); }
