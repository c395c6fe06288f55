#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "messages/MessageClass.h"

class DemoBlock;
class MessageBuffer;

// The level's sign-on header: protocol, level name, model and sound lists.
// Its model names go into the merged model list of the run, and every server
// info is written with a list as long as that whole list, in which the
// level's own models stand at their merged positions, so that the entity
// updates' merged model numbers hold in every level.
class ServerInfoMessage final : public MessageClass<ServerInfoMessage, ServerMessage, 11> {
public:
    explicit ServerInfoMessage(DemoBlock& block);
    void write(MessageBuffer& out) const override;

    int32_t protocol = 0;
    uint8_t maxClients = 0;
    uint8_t gameType = 0;
    std::string levelName;
    std::vector<std::string> soundNames;
    // Where this level's models stand in the merged list, its world first.
    std::vector<int32_t> modelPositions;
};
