#include "live/DemoLevels.h"

#include <algorithm>

#include "demo/Demo.h"
#include "messages/ServerInfoMessage.h"

DemoLevels::DemoLevels(const Demo& demo) {
    for (size_t i = 0; i < demo.blocks.size(); ++i) {
        const std::vector<MessagePtr>& messages = demo.blocks[i].messages;
        if (std::any_of(messages.begin(), messages.end(), [](const MessagePtr& message) {
                return message->opcode() == ServerInfoMessage::OPCODE_BYTE;
            })) {
            serverInfoBlocks.push_back(static_cast<int32_t>(i));
        }
    }
}

int32_t DemoLevels::levelAt(int32_t index) const {
    const auto after = std::upper_bound(serverInfoBlocks.begin(), serverInfoBlocks.end(), index);
    return after == serverInfoBlocks.begin() ? -1 : *(after - 1);
}
