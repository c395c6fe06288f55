#pragma once

#include <cstdint>

#include "messages/MessageClass.h"

class MessageReader;
class MessageBuffer;

// Names the entity the client looks from. Written, it names the camera (or
// the player once the camera is released), never the demo's own view entity.
class SetViewMessage final : public MessageClass<SetViewMessage, ServerMessage, 5> {
public:
    explicit SetViewMessage(MessageReader& in);
    void write(MessageBuffer& out, const MessageWriteState& output) const override;
    // The bytes of a view message for the given entity.
    static void writeView(MessageBuffer& out, int entity);

    // The entity last written; until the first write, the one read.
    mutable uint16_t viewEntity = 0;
    // The entity the demo named, kept for choosing a free camera number.
    uint16_t parsedEntity = 0;
};
