#pragma once

#include "messages/MessageClass.h"

class MessageReader;
class MessageBuffer;

// The end-of-level scoreboard. Marks its block as an intermission block and
// is written with the view given back to the player: the game shows the
// level's intermission view through the player entity.
class IntermissionMessage final : public MessageClass<IntermissionMessage, ServerMessage, 30> {
public:
    explicit IntermissionMessage(MessageReader& in);
    void write(MessageBuffer& out, const MessageWriteState& output) const override;
};
