/*
 * Reads message bytes into demo blocks and writes blocks back to bytes, with one model list behind
 * both. The parse state is handed from each block to the next, so blocks must be made in the order
 * they have in the demo.
 */
#include "support/ReadingContext.h"

#include "base/MessageBuffer.h"

ReadingContext::ReadingContext(const ProtocolFormat& format) {
    state.format = format;
    // Both pointers lead to this object's own list, so a copy would still use the first object's
    // models.
    state.merging = &models;
    state.models = &models;
}

DemoBlock ReadingContext::block(const Bytes& messages) {
    const float angles[3] = {0, 0, 0};
    return DemoBlock(messages.data(), static_cast<int32_t>(messages.size()), angles, state);
}

MessageWriteState ReadingContext::live() const {
    MessageWriteState writing;
    writing.models = &models;
    return writing;
}

MessageWriteState ReadingContext::output() const {
    MessageWriteState writing = live();
    return writing;
}

Bytes ReadingContext::reencoded(const Bytes& messages) { return written(block(messages), live()); }

Bytes ReadingContext::written(const DemoBlock& block, const MessageWriteState& writing) const {
    const MessageBuffer bytes = block.encoded(writing);
    // Only the first length bytes of storage belong to the message.
    return Bytes(bytes.storage.begin(), bytes.storage.begin() + bytes.length);
}
