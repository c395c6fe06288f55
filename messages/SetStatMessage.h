/*
 * Carries one statistic unchanged from reading to writing; both fields keep their full wire width,
 * which lets the recorded bytes be copied instead.
 */
#pragma once

#include <cstdint>

#include "messages/MessageClass.h"

class MessageReader;
class MessageBuffer;

// One player statistic (health, ammunition, …) set to a value.
class SetStatMessage final : public MessageClass<SetStatMessage, ServerMessage, 3> {
public:
    explicit SetStatMessage(MessageReader& in);
    void write(MessageBuffer& out, const MessageWriteState& output) const override;
    bool keepsRecordedBytes() const override { return true; }

    uint8_t index = 0;
    uint32_t value = 0;
};
