/*
 * Plays the client through a sign-on and supplies the server body it talks to. receiveMessages
 * joins chunks into messages and acknowledges each chunk; answer sends the client's own numbered
 * commands, and nextFromLink drops the link's acknowledgements of those so that they do not break
 * up a message. The body from signOnServer reports its outcome as text.
 */
#include "SignOnPlayer.h"

#include "support/ClientWire.h"
#include "LinkOverUdp.h"
#include "TestLink.h"
#include "demo/Demo.h"
#include "base/MessageBuffer.h"
#include "base/TextError.h"

SignOnPlayer::SignOnPlayer(const UdpPeer& client, const std::string& serverAddress, uint16_t dataPort)
    : client(client), serverAddress(serverAddress), dataPort(dataPort) {}

std::vector<SignOnPlayer::Message> SignOnPlayer::receiveMessages(size_t count) {
    std::vector<Message> messages;
    for (Message message; messages.size() < count && receiveMessage(message); message = Message()) {
        messages.push_back(message);
    }
    return messages;
}

Bytes SignOnPlayer::nextFromLink() {
    for (;;) {
        Received datagram;
        if (!client.receive(datagram)) return {};
        if (!isAnswerAck(clientWire::readData(datagram.bytes))) return datagram.bytes;
    }
}

bool SignOnPlayer::isAnswerAck(const clientWire::Data& data) const {
    // sequence is already one past the last answer: after two answers it is 3, so acknowledgements
    // of 1 and 2 are passed over and other numbers reach the caller.
    return data.flags == 0x0002 && data.sequence > 0 && data.sequence < sequence;
}

bool SignOnPlayer::receiveMessage(Message& message) {
    for (;;) {
        const clientWire::Data data = clientWire::readData(nextFromLink());
        // 0x0001 marks a chunk with more to follow and 0x0009 the last one. Other flags end the
        // attempt, and the chunks gathered so far are dropped.
        if (data.flags != 0x0001 && data.flags != 0x0009) return false;
        send(clientWire::ackFor(data.sequence));
        message.bytes.insert(message.bytes.end(), data.payload.begin(), data.payload.end());
        message.sequences.push_back(data.sequence);
        if (data.flags == 0x0009) return true;
    }
}

void SignOnPlayer::answer(const std::string& command) { answer(clientWire::command(command)); }

void SignOnPlayer::answer(const Bytes& payload) { send(clientWire::reliable(sequence++, payload)); }

void SignOnPlayer::send(const Bytes& bytes) { client.sendTo(serverAddress, dataPort, bytes); }

std::function<void()> signOnServer(Demo& demo, ACE_Time_Value timeout, ACE_Time_Value delay) {
    // demo is captured by reference, so it must outlive the returned body.
    return [&demo, timeout, delay] {
        TestLink link(demo, timeout, delay);
        if (!link.accept()) return report("not accepted");
        float playbackTime = 0;
        try {
            link.signOn(playbackTime);
            report("signed on");
        } catch (const TextError& error) {
            report(error.what());
        }
        report("cursor " + std::to_string(demo.cursor) + " start " + std::to_string(demo.startIndex) + " sequence " +
               std::to_string(link.nextSequence()));
        // Reached after a TextError too, so this frame is sent whether or not the sign-on
        // succeeded.
        MessageBuffer frame(ClientLink::SEND_BUFFER_SIZE);
        link.beginDatagram(frame, ClientLink::FLAG_UNRELIABLE);
        frame.writeByte(1);  // a nop
        link.sendDatagram(frame);
    };
}
