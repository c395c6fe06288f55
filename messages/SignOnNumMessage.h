#pragma once

#include <cstdint>

#include "messages/MessageClass.h"
#include "messages/ProtocolFormat.h"

class MessageReader;
class MessageBuffer;

// Tells the client which sign-on stage has been reached. Each stage written
// first gives the camera entity a baseline and makes it the view entity, so
// the client looks through the camera from the start.
class SignOnNumMessage final : public MessageClass<SignOnNumMessage, ServerMessage, 25> {
public:
    explicit SignOnNumMessage(MessageReader& in);
    void write(MessageBuffer& out, const MessageWriteState& output) const override;

    uint8_t stage = 0;
    ProtocolFormat format;  // of the level, for the camera baseline's coordinates
};
