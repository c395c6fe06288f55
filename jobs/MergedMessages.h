#pragma once

#include <vector>

#include "messages/CleanCamera.h"
#include "messages/ServerMessage.h"

// The messages that happen once, of recorded blocks an output merged into
// the next block it writes: written there before that block's own, in the
// order they were recorded, and as the block shows them (a clean camera
// leaves some out).
class MergedMessages final : public ServerMessage {
public:
    void write(MessageBuffer& out, const MessageWriteState& output) const override {
        for (const MessagePtr& message : messages) writeAsShown(*message, out, output);
    }
    MessagePtr clone() const override {
        auto copy = std::make_unique<MergedMessages>();
        for (const MessagePtr& message : messages) copy->messages.push_back(message->clone());
        return copy;
    }

    std::vector<MessagePtr> messages;
};
