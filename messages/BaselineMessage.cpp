/*
 * Reads an entity number and then its state, and writes them back behind an opcode that matches
 * the state's form.
 */
#include "messages/BaselineMessage.h"

#include <memory>

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"

BaselineMessage::BaselineMessage(MessageReader& in, uint8_t opcode) : TwoFormMessage(opcode) {
    entity = in.readShort();
    state.read(in, readInLongForm());
}

BaselineMessage::BaselineMessage(int entity, int model, const ProtocolFormat& format)
    : entity(static_cast<uint16_t>(entity)) {
    state.model = model;
    state.format = format;
}

void BaselineMessage::write(MessageBuffer& out, const MessageWriteState&) const {
    // Decided once for both the opcode and the state, since a reader picks the state's layout by
    // the opcode.
    const bool longForm = state.needsLongForm(readInLongForm());
    out.writeByte(longForm ? LONG_OPCODE_BYTE : OPCODE_BYTE);
    out.writeShort(entity);
    state.write(out, longForm);
}

MessagePtr BaselineMessage::clone() const { return std::make_unique<BaselineMessage>(*this); }
