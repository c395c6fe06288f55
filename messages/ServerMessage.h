#pragma once

#include <cstdint>
#include <memory>

class MessageBuffer;
struct MessageWriteState;

// One server-to-client message of a demo block or a live frame. Concrete
// classes read themselves in a parse constructor and write their wire bytes,
// opcode first, with write(), as the output being written wants them: a few
// (times, views, server infos) depend on it.
class ServerMessage {
public:
    virtual ~ServerMessage() = default;
    virtual void write(MessageBuffer& out, const MessageWriteState& output) const = 0;
    virtual uint8_t opcode() const { return 0; }
    virtual std::unique_ptr<ServerMessage> clone() const = 0;
    // Whether writing the message for an output demo gives back exactly the
    // bytes it was read from, so that those may be copied instead.
    virtual bool keepsRecordedBytes() const { return false; }
};

using MessagePtr = std::unique_ptr<ServerMessage>;
