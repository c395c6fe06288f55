/*
 * Decodes one control-port datagram and builds the bytes that answer it. The constructor copies
 * the datagram into a buffer and reads it front to back through a moving cursor, so the order of
 * the reads is the wire format. What it learns is kept as a kind and a ProQuake flag, and reply()
 * later picks the answer from the kind alone. Both answers share one frame: beginReply leaves a
 * gap for the length and finishReply fills it.
 */
#include "net/ControlRequest.h"

#include <algorithm>
#include <string>

#include "base/MessageBuffer.h"
#include "net/ClientLink.h"

namespace {

// The flag is split high byte first, the order in which readKind compares the two bytes.
constexpr uint8_t CONTROL_FIRST_BYTE = ClientLink::FLAG_CONTROL >> 8;
constexpr uint8_t CONTROL_SECOND_BYTE = ClientLink::FLAG_CONTROL & 0xFF;
constexpr char GAME_NAME[] = "QUAKE";
// The client ignores the address field; the loopback address keeps the
// machine's own addresses out of a reply any host may ask for.
constexpr char ADDRESS_TEXT[] = "127.0.0.1";
constexpr char HOST_NAME[] = "PivoCam2";
constexpr char MAP_NAME[] = "current map";
constexpr uint8_t PLAYERS_CONNECTED = 0;
constexpr uint8_t MAX_PLAYERS = 8;
constexpr int32_t LENGTH_OFFSET = 2;

// A count of 2500 keeps the first 2000 bytes; a negative one gives an empty buffer and bytes is
// not touched.
MessageBuffer receivedBytes(const uint8_t* bytes, int32_t count) {
    MessageBuffer buffer(std::clamp<int32_t>(count, 0, ControlRequest::CONTROL_BUFFER_SIZE));
    if (buffer.capacity > 0) std::copy(bytes, bytes + buffer.capacity, buffer.storage.begin());
    buffer.length = buffer.capacity;
    return buffer;
}

// The name must be read before the version, as && guarantees; a match leaves the cursor just
// behind the version byte.
bool isQuakeRequest(MessageBuffer& request) {
    return request.readString() == GAME_NAME && request.readByte() == ControlRequest::CONTROL_PROTOCOL_VERSION;
}

ControlRequest::Kind readKind(MessageBuffer& request) {
    if (request.readByte() != CONTROL_FIRST_BYTE || request.readByte() != CONTROL_SECOND_BYTE) {
        return ControlRequest::Kind::IGNORED;
    }
    request.readShort(true);  // the length field is not checked
    const uint8_t code = request.readByte();
    if (code != ControlRequest::REQUEST_CONNECT && code != ControlRequest::REQUEST_SERVER_INFO) {
        return ControlRequest::Kind::IGNORED;
    }
    if (!isQuakeRequest(request)) return ControlRequest::Kind::IGNORED;
    return code == ControlRequest::REQUEST_CONNECT ? ControlRequest::Kind::CONNECT
                                                   : ControlRequest::Kind::SERVER_INFO;
}

void beginReply(MessageBuffer& reply, uint8_t code) {
    reply.writeShort(ClientLink::FLAG_CONTROL, true);
    reply.writeShort(0, false);  // the total length, known once the reply is complete
    reply.writeByte(code);
}

// Returns only the written part of the buffer, not its full capacity. The length counts the header
// too: an accept has 2 + 2 + 1 + 4 = 9 bytes.
std::vector<uint8_t> finishReply(MessageBuffer& reply) {
    reply.cursor = LENGTH_OFFSET;
    reply.writeShort(reply.length, true);
    return std::vector<uint8_t>(reply.storage.begin(), reply.storage.begin() + reply.length);
}

std::vector<uint8_t> serverInfoReply() {
    MessageBuffer reply(ControlRequest::CONTROL_BUFFER_SIZE);
    beginReply(reply, ControlRequest::REPLY_SERVER_INFO);
    reply.writeString(ADDRESS_TEXT);
    reply.writeString(HOST_NAME);
    reply.writeString(MAP_NAME);
    reply.writeByte(PLAYERS_CONNECTED);
    reply.writeByte(MAX_PLAYERS);
    reply.writeByte(ControlRequest::CONTROL_PROTOCOL_VERSION);
    return finishReply(reply);
}

std::vector<uint8_t> acceptReply(uint16_t port) {
    MessageBuffer reply(ControlRequest::CONTROL_BUFFER_SIZE);
    beginReply(reply, ControlRequest::REPLY_ACCEPT);
    // The port takes the opposite byte order to the length field.
    reply.writeLong(port, false);
    return finishReply(reply);
}

}  // namespace

ControlRequest::ControlRequest(const uint8_t* bytes, int32_t count) {
    MessageBuffer request = receivedBytes(bytes, count);
    requestKind = readKind(request);
    // Depends on readKind having stopped right after the version; a request ending there has
    // nothing remaining and leaves the flag false.
    proQuake = requestKind == Kind::CONNECT && request.remaining() > 0 && request.readByte() == MOD_PROQUAKE;
}

// Only a connect uses acceptPort.
std::vector<uint8_t> ControlRequest::reply(uint16_t acceptPort) const {
    switch (requestKind) {
        case Kind::SERVER_INFO: return serverInfoReply();
        case Kind::CONNECT: return acceptReply(acceptPort);
        case Kind::IGNORED: break;
    }
    return {};
}
