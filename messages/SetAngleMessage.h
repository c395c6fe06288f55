#pragma once

#include <cstdint>

#include "messages/MessageClass.h"
#include "messages/ProtocolFormat.h"

class MessageReader;
class MessageBuffer;

// Turns the client's view to the given angles. The demo's own are dropped when
// read; the live frame builds one from the camera's angles.
class SetAngleMessage final : public MessageClass<SetAngleMessage, ServerMessage, 10> {
public:
    explicit SetAngleMessage(MessageReader& in);
    // Angles in degrees, in the given protocol; byte angles are scaled by
    // 255/360 (not the 256/360 of entity updates), as the client expects
    // of this message.
    SetAngleMessage(float pitch, float yaw, float roll, const ProtocolFormat& format);
    void write(MessageBuffer& out, const MessageWriteState& output) const override;

    int32_t angles[3] = {0, 0, 0};  // raw pitch, yaw, roll of the protocol
    ProtocolFormat format;
};
