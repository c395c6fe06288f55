#pragma once

#include "demo/DemoBlock.h"
#include "messages/MessageWriteState.h"
#include "messages/ModelRegistry.h"
#include "messages/ParseState.h"
#include "support/SyntheticDemo.h"

// What a demo gives the blocks read into it, for blocks a test makes one by
// one: a model list their server infos merge into, the parse state carried
// from block to block, and the ways of writing them.
class ReadingContext {
public:
    explicit ReadingContext(const ProtocolFormat& format = {});
    ReadingContext(const ReadingContext&) = delete;
    ReadingContext& operator=(const ReadingContext&) = delete;

    // The next block, read as the loader reads it.
    DemoBlock block(const Bytes& messages);
    // As a live client gets them, and as an output demo writes them.
    MessageWriteState live() const;
    MessageWriteState output() const;
    // A block read and written again as a live client gets it.
    Bytes reencoded(const Bytes& messages);
    Bytes written(const DemoBlock& block, const MessageWriteState& writing) const;

    ModelRegistry models;
    ParseState state;
};
