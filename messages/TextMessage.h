#pragma once

#include <string>

#include "messages/MessageClass.h"

class DemoBlock;
class MessageBuffer;

// Messages of one NUL-terminated text after the opcode.
class TextMessage : public ServerMessage {
public:
    explicit TextMessage(DemoBlock& block);
    explicit TextMessage(std::string text);
    void write(MessageBuffer& out) const override;

    std::string text;
};

// Console text.
class PrintMessage final : public MessageClass<PrintMessage, TextMessage, 8> {
public:
    using MessageClass::MessageClass;
};
// A console command for the client to run.
class StuffTextMessage final : public MessageClass<StuffTextMessage, TextMessage, 9> {
public:
    using MessageClass::MessageClass;
};
// The text shown during a cut-scene. Its opcode is the one value at or above
// 34 that does not start an entity update.
class CutsceneMessage final : public MessageClass<CutsceneMessage, TextMessage, 34> {
public:
    using MessageClass::MessageClass;
};
