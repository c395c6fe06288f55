#pragma once

#include <cstdint>

class MessageBuffer;
class ServerMessage;
struct MessageWriteState;

// Room for any one message a frame adds after a demo block.
constexpr int32_t ADDED_MESSAGE_CAPACITY = 256;

// The message's bytes as the writing wants them, in a buffer of their own
// (overflowed for a message longer than ADDED_MESSAGE_CAPACITY).
MessageBuffer writtenAlone(const ServerMessage& message, const MessageWriteState& writing);
// Appends the message to writer only whole, since a client cannot read a
// cut one, and only while keepFree bytes of the writer stay free; false,
// writing nothing, when it does not fit.
bool appendWhole(MessageBuffer& writer, const ServerMessage& message, const MessageWriteState& writing,
                 int32_t keepFree = 0);
