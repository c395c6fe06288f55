#pragma once

#include <cstdint>

#include "messages/MessageClass.h"
#include "messages/ProtocolFormat.h"

class MessageReader;
class MessageBuffer;

// The player was hit: armour and blood taken, and where the blow came from.
class DamageMessage final : public MessageClass<DamageMessage, ServerMessage, 19> {
public:
    explicit DamageMessage(MessageReader& in);
    void write(MessageBuffer& out, const MessageWriteState& output) const override;
    bool keepsRecordedBytes() const override { return true; }

    uint8_t armour = 0;
    uint8_t blood = 0;
    int32_t origin[3] = {0, 0, 0};  // raw coordinates of the protocol
    ProtocolFormat format;
};
