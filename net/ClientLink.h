#pragma once

#include <cstdint>
#include <string>

#include <ace/INET_Addr.h>
#include <ace/SOCK_Dgram.h>
#include <ace/Time_Value.h>

#include "messages/LiveClock.h"
#include "messages/MessageWriteState.h"
#include "messages/ProtocolFormat.h"
#include "net/ClientInput.h"

class ControlRequest;
class Demo;
class MessageBuffer;

// The server side of the Quake protocol towards one client: acceptance on
// the control port, the datagram transport and the sign-on.
class ClientLink {
public:
    static constexpr int SEND_BUFFER_SIZE = 20000;
    static constexpr int RECEIVE_BUFFER_SIZE = 20000;
    static constexpr int CHUNK_SIZE = 1024;
    static constexpr uint16_t FLAG_RELIABLE = 0x0001;
    static constexpr uint16_t FLAG_ACK = 0x0002;
    static constexpr uint16_t FLAG_LAST_CHUNK = 0x0008;
    static constexpr uint16_t FLAG_UNRELIABLE = 0x0010;
    static constexpr uint16_t FLAG_CONTROL = 0x8000;
    static const ACE_Time_Value RECEIVE_TIMEOUT;  // 50 s
    static const ACE_Time_Value SIGNON_DELAY;     // 1000 ms

    explicit ClientLink(Demo& demo);
    virtual ~ClientLink();
    ClientLink(const ClientLink&) = delete;
    ClientLink& operator=(const ClientLink&) = delete;

    // Waits on the control port for a valid connect request; true once a
    // client has been accepted on a socket of its own.
    bool accept();
    // Sends the demo's sign-on and waits for the client's three answers;
    // throws TextError on a time-out or a disconnect.
    void signOn(float& playbackTime);
    // Takes the client, which is in the game, to the level whose server info
    // is the block at serverInfoIndex: the client is told to sign on anew,
    // then gets that level's sign-on as at connection. The cursor and the
    // playback start stay where they are. Throws as signOn does.
    void signOnLevel(int32_t serverInfoIndex);
    // The command the client sends back once it has begun signing on anew.
    static constexpr char SIGNING_ON_AGAIN[] = "pivora-level";

    void beginDatagram(MessageBuffer& writer, uint16_t flags);
    void sendDatagram(MessageBuffer& writer);
    void sendBlockReliable();
    // One reliable message, in chunks; its read position ends at its end.
    void sendReliable(MessageBuffer& message);
    // Console commands for the client, stuffed in one reliable message.
    void stuffReliable(const std::string& commands);
    void sendAck(uint32_t sequenceNumber);
    // Receives one client datagram into input; see the transport's rules.
    bool receive(ClientInput& input, bool timed);

protected:
    // Waits at most limit for a datagram on the client socket (or the one
    // given), in short slices so that a stop request ends the wait soon. True when one is
    // ready (or the socket failed, which the receive then reports).
    bool awaitReadable(const ACE_Time_Value& limit) const { return awaitReadable(clientSocket, limit); }
    bool awaitReadable(const ACE_SOCK_Dgram& socket, const ACE_Time_Value& limit) const;
    // Whether the user asked to stop; the live editor answers from its signals.
    virtual bool stopRequested() const { return false; }

    // Unreliable frames and reliable chunks are numbered apart, as the
    // client counts them: a level's sign-on in the middle of editing goes on
    // from the connection's reliable numbers and leaves the frames' alone.
    int32_t sequence = 0;
    int32_t reliableSequence = 0;
    Demo& demo;
    // How the demo's blocks are written for the client: on the session's
    // live clock, every view on the camera.
    LiveClock liveClock;
    MessageWriteState writing;
    // Console commands that every sign-on sends after its last stage, before
    // the client begins: they take effect before the client reads a frame.
    std::string signOnCommands;
    // Quakespasm and the clients built on it copy every centre print into
    // the console unless con_logcenterprint is 0. A client that announced
    // ProQuake's extension (DarkPlaces) copies none and has no such variable.
    bool clientLogsCentrePrints = true;
    // The protocol of the last level the client was signed on to, in which
    // it sends its moves.
    ProtocolFormat clientProtocol;
    ACE_SOCK_Dgram clientSocket;
    ACE_INET_Addr clientAddress;
    // The longest a timed receive waits; tests shorten it, the product never does.
    ACE_Time_Value receiveTimeout = RECEIVE_TIMEOUT;
    // The pause before the sign-on; tests shorten it, the product never does.
    ACE_Time_Value signOnDelay = SIGNON_DELAY;

private:
    bool serveControlPort(ACE_SOCK_Dgram& controlSocket);
    // Waits without limit for a control request; false on a stop request.
    // A console event on Windows interrupts no call, so the wait looks.
    bool awaitControlRequest(const ACE_SOCK_Dgram& controlSocket) const;
    bool admitClient(ACE_SOCK_Dgram& controlSocket, const ControlRequest& request);
    // The three stages of a sign-on from the cursor, each awaiting its answer.
    void replaySignOnStages(float& playbackTime);
    void sendSignOnStage(int32_t& speed, float& playbackTime);
    void awaitCommand(bool (*isAwaited)(const std::string& commandText));
};
