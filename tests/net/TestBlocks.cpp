#include "TestBlocks.h"

#include <memory>

#include "FillerMessage.h"

DemoBlock blockOfLength(int length, uint8_t opcode) {
    DemoBlock block;
    if (length > 0) block.append(std::make_unique<FillerMessage>(opcode, length));
    return block;
}

Bytes bytesOf(const DemoBlock& original) {
    DemoBlock block = original;
    block.reencode();
    return Bytes(block.storage.begin(), block.storage.begin() + block.length);
}
