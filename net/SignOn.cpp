// The sign-on: the demo's recorded sign-on is replayed to the client, one
// stage per answer the client has to give before it enters the game.
#include <algorithm>
#include <string>

#include <ace/OS_NS_unistd.h>

#include "demo/Demo.h"
#include "base/MessageBuffer.h"
#include "messages/TextMessage.h"
#include "net/ClientLink.h"

namespace {

constexpr int32_t SIGNON_SPEED = 2;  // one block forward per advance
constexpr char SPAWN[] = "spawn";

bool isPrespawn(const std::string& text) { return text == "prespawn"; }

// Quake clients send "spawn " with their spawn parameters after the blank;
// some send the bare word.
bool isSpawn(const std::string& text) {
    return text == SPAWN || text.rfind(std::string(SPAWN) + " ", 0) == 0;
}

bool isBegin(const std::string& text) { return text == "begin"; }

bool isSigningOnAgain(const std::string& text) { return text == ClientLink::SIGNING_ON_AGAIN; }

// A stage ends with the block that tells the client its next sign-on step;
// demos that recorded other blocks before it send those first. Without such
// a block ahead the stage is the single block at the cursor.
int32_t blocksInStage(const Demo& demo) {
    const int32_t end = std::min<int32_t>(demo.endIndex, static_cast<int32_t>(demo.blocks.size()));
    for (int32_t index = demo.cursor; index < end; ++index) {
        if (demo.blocks[static_cast<size_t>(index)].holdsSignOnNumber) return index - demo.cursor + 1;
    }
    return 1;
}

}  // namespace

void ClientLink::signOn(float& playbackTime) {
    ACE_OS::sleep(signOnDelay);
    replaySignOnStages(playbackTime);
    demo.markStart();
}

// A client in the game drops its level only when told to reconnect, and it
// does so at its next frame, after reading everything that has arrived: a
// server info in the same read would find it still in the game and end it.
// So the level's sign-on waits until the client, having reconnected, sends
// the command stuffed after the reconnect.
void ClientLink::signOnLevel(int32_t serverInfoIndex) {
    stuffReliable(std::string("reconnect\ncmd ") + SIGNING_ON_AGAIN + "\n");
    awaitCommand(isSigningOnAgain);
    const int32_t resume = demo.cursor;
    demo.cursor = serverInfoIndex;
    float signOnTime = 0;  // the level's sign-on blocks say nothing of the playback time
    replaySignOnStages(signOnTime);
    demo.cursor = resume;
}

void ClientLink::replaySignOnStages(float& playbackTime) {
    int32_t speed = SIGNON_SPEED;  // shared by the stages: once the end is reached, later stages resend it
    sendSignOnStage(speed, playbackTime);
    awaitCommand(isPrespawn);
    sendSignOnStage(speed, playbackTime);
    awaitCommand(isSpawn);
    sendSignOnStage(speed, playbackTime);
    if (!signOnCommands.empty()) stuffReliable(signOnCommands);
    awaitCommand(isBegin);
}

void ClientLink::sendSignOnStage(int32_t& speed, float& playbackTime) {
    const int32_t count = blocksInStage(demo);
    for (int32_t i = 0; i < count; ++i) {
        sendBlockReliable();
        clientProtocol = demo.currentBlock().protocol;
        demo.advance(speed, playbackTime, false);
    }
}

void ClientLink::stuffReliable(const std::string& commands) {
    MessageBuffer message(static_cast<int32_t>(commands.size()) + 2);
    StuffTextMessage(commands).write(message, writing);
    message.cursor = 0;
    sendReliable(message);
}

// Whatever else the client sends meanwhile (acknowledgements, moves, other
// commands) is read and dropped.
void ClientLink::awaitCommand(bool (*isAwaited)(const std::string& commandText)) {
    ClientInput input;
    do {
        input.reset();
    } while (!receive(input, true) || !isAwaited(input.commandText));
}
