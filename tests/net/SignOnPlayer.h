#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/ClientWire.h"
#include "support/UdpPeer.h"
#include "net/ClientLink.h"

class Demo;

// The client's side of a sign-on: reads the reliable messages chunk by
// chunk, acknowledges each chunk as a Quake client does, and sends answers.
class SignOnPlayer {
public:
    struct Message {
        Bytes bytes;
        std::vector<uint32_t> sequences;  // of its chunks
    };

    SignOnPlayer(const UdpPeer& client, const std::string& serverAddress, uint16_t dataPort);

    // Receives count reliable messages; fewer when the link sends something
    // else or nothing in time. Acknowledgements of answers are passed over.
    std::vector<Message> receiveMessages(size_t count);
    // The next datagram from the link other than the acknowledgement of an
    // answer; empty when none comes in time.
    Bytes nextFromLink();
    // Sends a command, or a payload of several, as a reliable message.
    void answer(const std::string& command);
    void answer(const Bytes& payload);

private:
    bool receiveMessage(Message& message);
    bool isAnswerAck(const clientWire::Data& data) const;
    void send(const Bytes& bytes);

    const UdpPeer& client;
    std::string serverAddress;
    uint16_t dataPort;
    uint32_t sequence = 1;  // the client's own reliable numbering; its nop had 0
};

// The server of the sign-on tests: accept, sign on, report the outcome and
// the cursor state, then send one unreliable frame.
std::function<void()> signOnServer(Demo& demo, ACE_Time_Value timeout = ClientLink::RECEIVE_TIMEOUT,
                                   ACE_Time_Value delay = ACE_Time_Value::zero);
