// The data datagrams between the link and its client: reliable chunks,
// unreliable frames, acknowledgements and the receive that decodes input.
#include <algorithm>
#include <cerrno>
#include <vector>

#include <ace/ACE.h>
#include <ace/OS_NS_sys_time.h>

#include "demo/Demo.h"
#include "base/MessageBuffer.h"
#include "base/TextError.h"
#include "net/ClientDatagram.h"
#include "net/ClientLink.h"

namespace {
constexpr int32_t ACK_SIZE = 8;
constexpr int32_t LENGTH_OFFSET = 2;
// A stop request that comes during a wait ends it this late at most.
const ACE_Time_Value STOP_CHECK_INTERVAL(0, 250000);

// Address and port only: nothing else of the socket address may tell them apart.
bool sameSender(const ACE_INET_Addr& a, const ACE_INET_Addr& b) {
    return a.get_ip_address() == b.get_ip_address() && a.get_port_number() == b.get_port_number();
}
}  // namespace

void ClientLink::beginDatagram(MessageBuffer& writer, uint16_t flags) {
    writer.writeShort(flags, true);
    writer.writeShort(0, false);  // filled in by sendDatagram once the payload is known
    int32_t& counter = (flags & FLAG_RELIABLE) != 0 ? reliableSequence : sequence;
    writer.writeLong(static_cast<uint32_t>(counter), true);
    ++counter;
}

void ClientLink::sendDatagram(MessageBuffer& writer) {
    writer.cursor = LENGTH_OFFSET;
    writer.writeShort(writer.length, true);
    // A lost datagram is not retried: the client's own answers show progress.
    clientSocket.send(writer.storage.data(), static_cast<size_t>(writer.length), clientAddress);
}

void ClientLink::sendBlockReliable() {
    MessageBuffer block = demo.currentBlock().encoded(writing);
    sendReliable(block);
}

void ClientLink::sendReliable(MessageBuffer& message) {
    for (;;) {
        MessageBuffer writer(SEND_BUFFER_SIZE);
        const bool last = message.remaining() <= CHUNK_SIZE;
        beginDatagram(writer, last ? FLAG_RELIABLE | FLAG_LAST_CHUNK : FLAG_RELIABLE);
        message.copyTo(writer, last ? -1 : CHUNK_SIZE);
        sendDatagram(writer);
        if (last) return;
    }
}

void ClientLink::sendAck(uint32_t sequenceNumber) {
    MessageBuffer writer(ACK_SIZE);
    writer.writeShort(FLAG_ACK, true);
    writer.writeShort(ACK_SIZE, true);
    writer.writeLong(sequenceNumber, true);
    clientSocket.send(writer.storage.data(), static_cast<size_t>(writer.length), clientAddress);
}

bool ClientLink::awaitReadable(const ACE_SOCK_Dgram& socket, const ACE_Time_Value& limit) const {
    const ACE_Time_Value end = ACE_OS::gettimeofday() + limit;
    for (;;) {
        if (stopRequested()) return false;
        const ACE_Time_Value left = end - ACE_OS::gettimeofday();
        if (left <= ACE_Time_Value::zero) return false;
        ACE_Time_Value slice = std::min(left, STOP_CHECK_INTERVAL);
        errno = 0;
        const int ready = ACE::handle_read_ready(socket.get_handle(), &slice);
        if (ready > 0) return true;
        if (ready < 0 && errno != ETIME && errno != EINTR) return true;
    }
}

bool ClientLink::receive(ClientInput& input, bool timed) {
    if (timed && !awaitReadable(receiveTimeout)) throw TextError("time out waiting for client message");
    // One byte beyond the limit tells a datagram too large for the buffer.
    std::vector<uint8_t> bytes(static_cast<size_t>(RECEIVE_BUFFER_SIZE) + 1, 0);
    ACE_INET_Addr sender;
    const ssize_t received =
        clientSocket.recv(bytes.data(), bytes.size(), sender, 0, timed ? &receiveTimeout : nullptr);
    if (received < 0 || received > RECEIVE_BUFFER_SIZE) {
        if (timed) throw TextError("time out waiting for client message");
        return false;
    }
    if (!sameSender(sender, clientAddress)) return false;

    const ClientDatagram datagram = ClientDatagram::decode(bytes.data(), static_cast<int32_t>(received), input, clientProtocol);
    if (datagram.disconnect) throw TextError("got disconnect from a client");
    if (datagram.needsAck()) sendAck(datagram.sequence);
    return true;
}
