#pragma once

class MessageReader;
class MessageVisitor;

// Reads one message at the reader's cursor, in the protocol in effect, and
// hands it to the visitor, unless it is one dropped on reading (set-angle).
// Always consumes at least the opcode byte, so a parse loop over a block
// ends. Throws a BlockRefusal for bytes no client reads.
void parseMessage(MessageReader& in, MessageVisitor& visitor);
