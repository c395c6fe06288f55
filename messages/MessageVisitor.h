#pragma once

class EntityUpdateMessage;
class ServerMessage;

// Receives each message of a block as it is read. The message lives only for
// the call: a visitor that keeps one keeps a clone.
class MessageVisitor {
public:
    virtual ~MessageVisitor() = default;
    virtual void visit(const ServerMessage& message) = 0;
    // Entity updates are most of a demo's messages: a visitor that treats
    // them apart takes them here, without asking each what it is. Unless
    // overridden they go to visit() like any other message.
    virtual void visitUpdate(const EntityUpdateMessage& update);
    // A message read past and dropped (the demo's own view angles).
    virtual void visitDropped() {}
};
