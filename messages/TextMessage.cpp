/*
 * Reads one string and writes it back after the opcode, which the concrete message type supplies.
 */
#include "messages/TextMessage.h"

#include <utility>

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"

TextMessage::TextMessage(MessageReader& in) : text(in.readString()) {}

TextMessage::TextMessage(std::string text) : text(std::move(text)) {}

void TextMessage::write(MessageBuffer& out, const MessageWriteState&) const {
    out.writeByte(opcode());
    out.writeString(text);
}
