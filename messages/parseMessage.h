#pragma once

#include "messages/ServerMessage.h"

class MessageReader;

// Reads one message at the block's cursor, in the block's current protocol,
// and returns it, or nothing for a message that is dropped on reading
// (set-angle). Always consumes at least the opcode byte, so a parse loop over
// a block ends. Throws a BlockRefusal for bytes no client reads.
MessagePtr parseMessage(MessageReader& in);
