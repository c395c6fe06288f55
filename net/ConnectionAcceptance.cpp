// Acceptance of one client on the control port: server-information queries
// are answered until a connect request arrives; the client then gets a
// socket of its own on a local interface.
#include <string>
#include <vector>

#include "base/Console.h"
#include "base/TextError.h"
#include "net/ClientLink.h"
#include "net/ControlRequest.h"
#include "net/LocalInterfaces.h"

namespace {

void sendReply(ACE_SOCK_Dgram& controlSocket, const std::vector<uint8_t>& reply, const ACE_INET_Addr& to) {
    // A failed send goes unreported: after a lost accept the client hears nothing more.
    controlSocket.send(reply.data(), reply.size(), to);
}

}  // namespace

bool ClientLink::accept() {
    ACE_SOCK_Dgram controlSocket;
    const ACE_INET_Addr controlAddress(ControlRequest::CONTROL_PORT, static_cast<ACE_UINT32>(INADDR_ANY));
    if (controlSocket.open(controlAddress, PF_INET, 0, 0) == -1) return false;
    bool accepted = false;
    try {
        accepted = serveControlPort(controlSocket);
    } catch (const TextError& error) {
        printLine(error.what());
    } catch (...) {
        printLine("Cought unexpected exception");
    }
    // The control port is not read after acceptance; closing it frees port
    // 26000 whatever the outcome. ACE sockets do not close themselves.
    controlSocket.close();
    return accepted;
}

bool ClientLink::serveControlPort(ACE_SOCK_Dgram& controlSocket) {
    for (;;) {
        std::vector<uint8_t> bytes(static_cast<size_t>(ControlRequest::CONTROL_BUFFER_SIZE), 0);
        if (!awaitControlRequest(controlSocket)) return false;
        // Every request names its sender the client, so each reply goes back to whoever asked.
        const ssize_t received = controlSocket.recv(bytes.data(), bytes.size(), clientAddress);
        if (received <= 0) return false;

        const ControlRequest request(bytes.data(), static_cast<int32_t>(received));
        switch (request.kind()) {
            case ControlRequest::Kind::SERVER_INFO: sendReply(controlSocket, request.reply(), clientAddress); break;
            case ControlRequest::Kind::CONNECT: return admitClient(controlSocket, request);
            case ControlRequest::Kind::IGNORED: break;
        }
    }
}

bool ClientLink::awaitControlRequest(const ACE_SOCK_Dgram& controlSocket) const {
    while (!stopRequested()) {
        if (awaitReadable(controlSocket, RECEIVE_TIMEOUT)) return true;
    }
    return false;
}

bool ClientLink::admitClient(ACE_SOCK_Dgram& controlSocket, const ControlRequest& request) {
    LocalInterfaces interfaces;
    ACE_INET_Addr local;
    if (!interfaces.load() || !interfaces.chooseClientAddress(local)) return false;
    local.set_port_number(0);  // the system picks a free port
    if (clientSocket.open(local, PF_INET, 0, 0) == -1) return false;
    clientSocket.get_local_addr(local);

    const uint16_t port = local.get_port_number();
    clientLogsCentrePrints = !request.announcesProQuake();
    sendReply(controlSocket, request.reply(port), clientAddress);
    printLine("Accepting client to port " + std::to_string(port));
    return true;
}
