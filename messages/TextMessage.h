#pragma once

#include <string>

#include "messages/MessageClass.h"

class MessageReader;
class MessageBuffer;

// Messages of one NUL-terminated text after the opcode.
class TextMessage : public ServerMessage {
public:
    explicit TextMessage(MessageReader& in);
    explicit TextMessage(std::string text);
    void write(MessageBuffer& out, const MessageWriteState& output) const override;
    bool keepsRecordedBytes() const override { return true; }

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
// The text shown during a cut-scene.
class CutsceneMessage final : public MessageClass<CutsceneMessage, TextMessage, 34> {
public:
    using MessageClass::MessageClass;
};
// The sky texture to draw; an empty text means the map's own sky.
class SkyboxMessage final : public MessageClass<SkyboxMessage, TextMessage, 37> {
public:
    using MessageClass::MessageClass;
};
// An achievement the game reports to the player's platform.
class AchievementMessage final : public MessageClass<AchievementMessage, TextMessage, 52> {
public:
    using MessageClass::MessageClass;
};
