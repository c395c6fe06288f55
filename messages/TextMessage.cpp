#include "messages/TextMessage.h"

#include <utility>

#include "demo/DemoBlock.h"

TextMessage::TextMessage(DemoBlock& block) : text(block.readString()) {}

TextMessage::TextMessage(std::string text) : text(std::move(text)) {}

void TextMessage::write(MessageBuffer& out) const {
    out.writeByte(opcode());
    out.writeString(text);
}
