#pragma once

#include <string>

#include "messages/MessageClass.h"

class MessageReader;
class MessageBuffer;

// The end-of-episode text. Like the intermission it marks its block and is
// written with the view given back to the player.
class FinaleMessage final : public MessageClass<FinaleMessage, ServerMessage, 31> {
public:
    explicit FinaleMessage(MessageReader& in);
    void write(MessageBuffer& out, const MessageWriteState& output) const override;

    std::string text;
};
