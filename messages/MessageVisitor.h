#pragma once

class ServerMessage;

// Receives each message of a block as it is read. The message lives only for
// the call: a visitor that keeps one keeps a clone.
class MessageVisitor {
public:
    virtual ~MessageVisitor() = default;
    virtual void visit(const ServerMessage& message) = 0;
    // A message read past and dropped (the demo's own view angles).
    virtual void visitDropped() {}
};
