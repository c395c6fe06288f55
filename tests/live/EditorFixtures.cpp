/*
 * Opens the test editor's UDP socket on loopback and loads the sample demo from memory, leaving
 * playback at its first block after the sign-on.
 */
#include "EditorFixtures.h"

#include <ace/INET_Addr.h>
#include <utility>

#include "base/BinaryFile.h"
#include "support/CoutCapture.h"
#include "support/SyntheticDemo.h"

bool TestEditor::linkOnLoopback(uint16_t peerPort) {
    // Port 0 lets the system pick a free port, which localPort() reads back.
    const ACE_INET_Addr local(static_cast<u_short>(0), "127.0.0.1");
    if (clientSocket.open(local) != 0) return false;
    return clientAddress.set(peerPort, "127.0.0.1") == 0;
}

uint16_t TestEditor::localPort() const {
    ACE_INET_Addr local;
    clientSocket.get_local_addr(local);
    return local.get_port_number();
}

void loadSampleDemo(Demo& demo, int blockCount) {
    const Bytes bytes = sampleDemo(blockCount).bytes();
    BinaryFile file;
    file.openMemory(bytes.data(), bytes.size());
    const CoutCapture quiet;  // the loader's own lines
    demo.load(std::move(file));
    // The cursor must be set before markStart(), or block 3 would not become the start.
    demo.cursor = sampleBlock(0);
    demo.markStart();
}

