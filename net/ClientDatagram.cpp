#include "net/ClientDatagram.h"

#include <algorithm>

#include "base/ByteCursor.h"
#include "net/ClientLink.h"

namespace {

void readMove(ByteCursor& buffer, ClientInput& input, const ProtocolFormat& signedOn) {
    const ProtocolFormat format = signedOn.clientMoveFormat();
    input.hasMove = true;
    buffer.readFloat();  // the client's echo of the server time, of no use here
    for (double& angle : input.viewAngles) angle = format.degreesFromAngle(format.readAngle(buffer));
    input.forwardMove = static_cast<int16_t>(buffer.readShort());
    input.sideMove = static_cast<int16_t>(buffer.readShort());
    input.upMove = static_cast<int16_t>(buffer.readShort());
    input.buttons = buffer.readByte();
    input.impulse = buffer.readByte();
}

// The client may batch commands; the last non-empty one is what it asked for.
void readCommands(ByteCursor& buffer, ClientInput& input) {
    input.commandText = buffer.readString();
    while (!buffer.atEnd()) {
        buffer.readByte();  // the next message's code, taken as a command whatever it is
        std::string text = buffer.readString();
        if (!text.empty()) input.commandText = std::move(text);
    }
}

}  // namespace

bool ClientDatagram::needsAck() const {
    const bool reliable = flags == ClientLink::FLAG_RELIABLE ||
                          flags == (ClientLink::FLAG_RELIABLE | ClientLink::FLAG_LAST_CHUNK);
    return reliable && !disconnect;
}

ClientDatagram ClientDatagram::decode(const uint8_t* bytes, int32_t count, ClientInput& input,
                                      const ProtocolFormat& format) {
    // Exactly the received bytes, so no read can reach bytes the client did not send.
    ByteCursor buffer(bytes, std::max<int32_t>(count, 0));
    ClientDatagram datagram;
    datagram.flags = buffer.readShort(true);
    buffer.readShort(true);  // the length field: the received size is what counts
    datagram.sequence = buffer.readLong(true);
    switch (buffer.readByte()) {
        case CLIENT_DISCONNECT: datagram.disconnect = true; break;
        case CLIENT_MOVE: readMove(buffer, input, format); break;
        case CLIENT_COMMAND: readCommands(buffer, input); break;
        default: break;
    }
    return datagram;
}
