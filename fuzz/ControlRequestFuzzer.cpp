// Any bytes as a datagram on the control port: only the exact 12-byte Quake
// request is answered, and every answer is a complete reply of its own length.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "net/ControlRequest.h"

namespace {

constexpr size_t REQUEST_SIZE = 12;
constexpr size_t CODE_OFFSET = 4;
constexpr uint8_t REQUEST_TAIL[] = {'Q', 'U', 'A', 'K', 'E', 0, ControlRequest::CONTROL_PROTOCOL_VERSION};
constexpr uint16_t ACCEPT_PORT = 0xEB51;

// The request as the client sends it: control header (its length unchecked),
// a known code, the game name and the protocol version.
ControlRequest::Kind requestIn(const uint8_t* data, size_t size) {
    if (size < REQUEST_SIZE || data[0] != 0x80 || data[1] != 0) return ControlRequest::Kind::IGNORED;
    if (std::memcmp(data + CODE_OFFSET + 1, REQUEST_TAIL, sizeof REQUEST_TAIL) != 0) {
        return ControlRequest::Kind::IGNORED;
    }
    switch (data[CODE_OFFSET]) {
        case ControlRequest::REQUEST_CONNECT: return ControlRequest::Kind::CONNECT;
        case ControlRequest::REQUEST_SERVER_INFO: return ControlRequest::Kind::SERVER_INFO;
        default: return ControlRequest::Kind::IGNORED;
    }
}

void checkReply(ControlRequest::Kind kind, const std::vector<uint8_t>& reply) {
    if (kind == ControlRequest::Kind::IGNORED) {
        FUZZ_CHECK(reply.empty());
        return;
    }
    FUZZ_CHECK(reply.size() > CODE_OFFSET);
    FUZZ_CHECK(reply[0] == 0x80 && reply[1] == 0);
    FUZZ_CHECK((static_cast<size_t>(reply[2]) << 8 | reply[3]) == reply.size());
    const uint8_t expectedCode =
        kind == ControlRequest::Kind::CONNECT ? ControlRequest::REPLY_ACCEPT : ControlRequest::REPLY_SERVER_INFO;
    FUZZ_CHECK(reply[CODE_OFFSET] == expectedCode);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > static_cast<size_t>(INT32_MAX)) return -1;
    const ControlRequest request(data, static_cast<int32_t>(size));
    FUZZ_CHECK(request.kind() == requestIn(data, size));
    checkReply(request.kind(), request.reply(ACCEPT_PORT));
    return 0;
}
