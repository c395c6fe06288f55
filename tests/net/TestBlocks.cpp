#include "TestBlocks.h"

#include "base/MessageBuffer.h"
#include "demo/Demo.h"
#include "messages/MessageWriteState.h"

namespace {

constexpr uint8_t NO_OP = 0x01;
constexpr uint8_t PRINT = 0x08;
constexpr uint8_t SIGNON_NUM = 25;

// Messages of exactly count bytes that are written back as they are: a print
// whose letters tell their position, so chunks can be checked byte by byte.
Bytes filler(int count) {
    if (count <= 0) return {};
    if (count == 1) return {NO_OP};
    Bytes bytes = {PRINT};
    for (int i = 1; i < count - 1; ++i) bytes.push_back(static_cast<uint8_t>('a' + i % 26));
    bytes.push_back(0);
    return bytes;
}

}  // namespace

DemoBlock blockOfLength(int length, uint8_t opcode) {
    Bytes bytes = opcode == SIGNON_NUM ? Bytes{SIGNON_NUM, 1} : Bytes{};
    const Bytes rest = filler(length - static_cast<int>(bytes.size()));
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    const float angles[3] = {0, 0, 0};
    return DemoBlock(bytes.data(), static_cast<int32_t>(bytes.size()), angles);
}

Bytes bytesOf(const Demo& demo, const DemoBlock& block) {
    MessageWriteState writing = demo.liveWriting();
    const MessageBuffer written = block.encoded(writing);
    return Bytes(written.storage.begin(), written.storage.begin() + written.length);
}
