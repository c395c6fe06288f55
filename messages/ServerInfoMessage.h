#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "messages/MessageClass.h"

class MessageReader;
class MessageBuffer;

// The level's sign-on header: protocol (and, for 999, its flags), level
// name, model and sound lists. It sets the protocol of every message after
// it. Its model names go into the merged model list of the run, and every
// server info is written with a list as long as that whole list (as far as
// its protocol can name models), in which the level's own models stand at
// their merged positions, so that the merged model numbers hold in every
// level.
class ServerInfoMessage final : public MessageClass<ServerInfoMessage, ServerMessage, 11> {
public:
    // Throws a BlockRefusal for a protocol, or 999 flags, no client reads.
    explicit ServerInfoMessage(MessageReader& in);
    void write(MessageBuffer& out, const MessageWriteState& output) const override;

    int32_t protocol = 0;
    uint32_t protocolFlags = 0;  // only 999 sends them
    uint8_t maxClients = 0;
    uint8_t gameType = 0;
    std::string levelName;
    std::vector<std::string> soundNames;
    // Where this level's models stand in the merged list, its world first.
    std::vector<int32_t> modelPositions;

private:
    void readModelNames(MessageReader& in);
};
