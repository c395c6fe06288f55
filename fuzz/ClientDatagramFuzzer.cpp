// Any bytes as a datagram from the connected client, decoded in every layout a
// client can sign on with: decoding reads the received bytes and no more, and
// fills only what the message it found carries.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzCheck.h"
#include "fuzz/StartFormats.h"
#include "net/ClientDatagram.h"
#include "net/ClientInput.h"
#include "net/ClientLink.h"

namespace {

constexpr uint8_t MESSAGE_OFFSET = 8;  // after flags, length and sequence
constexpr int FLOAT_ANGLE_BYTES = 4;

bool untouched(const ClientInput& input) {
    const ClientInput fresh;
    return input.hasMove == fresh.hasMove && input.buttons == fresh.buttons &&
           input.forwardMove == fresh.forwardMove && input.sideMove == fresh.sideMove &&
           input.upMove == fresh.upMove && input.viewAngles[0] == fresh.viewAngles[0] &&
           input.viewAngles[1] == fresh.viewAngles[1] && input.viewAngles[2] == fresh.viewAngles[2] &&
           input.impulse == fresh.impulse && input.commandText == fresh.commandText;
}

uint8_t messageCode(const uint8_t* data, size_t size) { return size > MESSAGE_OFFSET ? data[MESSAGE_OFFSET] : 0; }

void checkDecoding(const uint8_t* data, size_t size, const ProtocolFormat& format) {
    ClientInput input;
    const ClientDatagram datagram = ClientDatagram::decode(data, static_cast<int32_t>(size), input, format);
    const uint8_t code = messageCode(data, size);

    FUZZ_CHECK(datagram.disconnect == (code == ClientDatagram::CLIENT_DISCONNECT));
    FUZZ_CHECK(!(datagram.disconnect && datagram.needsAck()));
    FUZZ_CHECK(input.hasMove == (code == ClientDatagram::CLIENT_MOVE));
    if (code != ClientDatagram::CLIENT_MOVE && code != ClientDatagram::CLIENT_COMMAND) FUZZ_CHECK(untouched(input));
    // A command text is made of received bytes.
    FUZZ_CHECK(input.commandText.size() + MESSAGE_OFFSET < size || input.commandText.empty());
    // Byte and short angles are fractions of a turn; float angles are whatever the client sent.
    if (format.clientMoveFormat().angleSize() == FLOAT_ANGLE_BYTES) return;
    for (const double angle : input.viewAngles) FUZZ_CHECK(angle >= 0 && angle < 360);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > static_cast<size_t>(ClientLink::RECEIVE_BUFFER_SIZE)) return -1;  // the link drops such datagrams
    for (const ProtocolFormat& format : start_formats::TABLE) checkDecoding(data, size, format);
    return 0;
}
