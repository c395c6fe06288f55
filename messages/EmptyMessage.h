/*
 * Lets messages without fields share one constructor and one write(), while MessageClass gives
 * each class its opcode and its clone.
 */
#pragma once

#include "messages/MessageClass.h"

class MessageReader;
class MessageBuffer;

// Messages that are their opcode alone.
class EmptyMessage : public ServerMessage {
public:
    // Reads nothing, so the cursor stays where the opcode left it; the reader parameter only
    // matches how other messages are constructed.
    explicit EmptyMessage(MessageReader&) {}
    void write(MessageBuffer& out, const MessageWriteState& output) const override;
    // The opcode does not depend on the write state or on merged models, so the recorded byte
    // still holds.
    bool keepsRecordedBytes() const override { return true; }
};

class NoOpMessage final : public MessageClass<NoOpMessage, EmptyMessage, 1> {
public:
    using MessageClass::MessageClass;
};
class DisconnectMessage final : public MessageClass<DisconnectMessage, EmptyMessage, 2> {
public:
    using MessageClass::MessageClass;
};
class MonsterKilledMessage final : public MessageClass<MonsterKilledMessage, EmptyMessage, 27> {
public:
    using MessageClass::MessageClass;
};
class SecretFoundMessage final : public MessageClass<SecretFoundMessage, EmptyMessage, 28> {
public:
    using MessageClass::MessageClass;
};
class SellScreenMessage final : public MessageClass<SellScreenMessage, EmptyMessage, 33> {
public:
    using MessageClass::MessageClass;
};
// The screen flashes as when an item is picked up.
class BonusFlashMessage final : public MessageClass<BonusFlashMessage, EmptyMessage, 40> {
public:
    using MessageClass::MessageClass;
};
