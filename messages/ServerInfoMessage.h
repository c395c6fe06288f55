#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "messages/MessageClass.h"

class DemoBlock;
class MessageBuffer;

// The level's sign-on header: protocol, level name, model and sound lists.
// Its model names go into the merged model list of the run, and every server
// info is written with that whole list, so one client session can show the
// models of every level of the demo.
class ServerInfoMessage final : public MessageClass<ServerInfoMessage, ServerMessage, 11> {
public:
    explicit ServerInfoMessage(DemoBlock& block);
    void write(MessageBuffer& out) const override;

    int32_t protocol = 0;
    uint8_t maxClients = 0;
    uint8_t gameType = 0;
    std::string levelName;
    std::vector<std::string> soundNames;
};
