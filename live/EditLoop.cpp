// One pass of the edit loop: the client's movement flies the camera or
// places a key, its impulse changes mode, key or speed, and playback moves on.
#include <ace/OS_NS_sys_time.h>

#include "demo/Demo.h"
#include "live/LiveEditor.h"
#include "live/StatusText.h"
#include "script/CameraScript.h"
#include "script/FilmedLevels.h"
#include "script/PathEvaluation.h"

namespace {

constexpr uint8_t ATTACK_BUTTON = 0x01;
constexpr uint8_t IMPULSE_TOGGLE_FOLLOW = 100;
constexpr uint8_t IMPULSE_PREVIOUS_KEY = 101;
constexpr uint8_t IMPULSE_NEXT_KEY = 102;
constexpr uint8_t IMPULSE_DELETE_KEY = 103;
constexpr uint8_t IMPULSE_SPEED_LOWEST = 200;
constexpr uint8_t IMPULSE_SPEED_ZERO = 203;
constexpr uint8_t IMPULSE_SPEED_HIGHEST = 206;
// Close to the demo's start a step back to the previous key is refused.
constexpr float PREVIOUS_KEY_EARLIEST = 1.0f;

bool moves(const ClientInput& input) { return input.forwardMove != 0 || input.sideMove != 0 || input.upMove != 0; }

}  // namespace

// The frame goes out before the input is read, so the client sees the effect of its input in the
// next pass. The level check comes last, to act on where the pass left the demo's cursor.
void LiveEditor::editPass() {
    sendLiveFrame();
    ClientInput input;
    const bool received = receiveInput(input);
    applyPass(input, received);
    followPlayedLevel();
}

void LiveEditor::followPlayedLevel() {
    const int32_t level = demo.levels.levelOfBlock(demo.cursor);
    if (level == clientLevel) return;
    signOnLevel(demo.levels[level].firstBlock);
    clientLevel = level;
    pace.restart();
    lastHeard = Clock::now();
}

void LiveEditor::applyPass(const ClientInput& input, bool received) {
    if (received) {
        if (input.hasMove) applyMovement(input);
        applyImpulse(input.impulse);
        runConsoleCommand(input.commandText);
    }
    pace.play(demo, playbackSpeed, playbackTime, followScript ? script.speedAt(playbackTime) : 1);
    followPath();
}

void LiveEditor::followPath() {
    if (!followScript) return;
    FilmedLevels(demo.levels, script)
        .evaluate(evaluation, demo.levels.levelOfBlock(demo.cursor), playbackTime, demo.cursor, camera.position,
                  camera.angles);
}

void LiveEditor::applyMovement(const ClientInput& input) {
    if (moves(input)) enterFreeFlight();
    if (followScript) return;
    flyCamera(camera, input, flightClock.takeStep(ACE_OS::gettimeofday()));
    if (input.buttons & ATTACK_BUTTON) {
        script.addKey(playbackTime, camera.position, camera.angles);
        followScript = true;
    }
}

void LiveEditor::enterFreeFlight() {
    if (followScript) flightClock.reset();
    followScript = false;
}

void LiveEditor::applyImpulse(uint8_t impulse) {
    switch (impulse) {
        case IMPULSE_TOGGLE_FOLLOW:
            if (followScript) {
                enterFreeFlight();
            } else {
                followScript = true;
            }
            return;
        case IMPULSE_PREVIOUS_KEY: {
            if (playbackTime < PREVIOUS_KEY_EARLIEST) return;
            float key = playbackTime;
            script.previousKeyTime(key);
            return jumpToKey(key, "previous key");
        }
        case IMPULSE_NEXT_KEY: {
            float key = playbackTime;
            script.nextKeyTime(key);
            return jumpToKey(key, "next key");
        }
        case IMPULSE_DELETE_KEY:
            script.deleteKey(playbackTime);
            followScript = true;
            return;
        default:
            if (impulse >= IMPULSE_SPEED_LOWEST && impulse <= IMPULSE_SPEED_HIGHEST) {
                playbackSpeed = impulse - IMPULSE_SPEED_ZERO;
            }
            return;
    }
}

// Both key jumps land paused on the key, seen along the path. A key that no
// moment of the demo shows (one placed past the demo's end, say) cannot be
// shown: playback then stays as it was and the console says why. Without a
// key in that direction the jump pauses where it stands.
void LiveEditor::jumpToKey(float key, const char* jump) {
    if (!demo.seek(key) && key != playbackTime) {
        return answer(std::string(jump) + ": no moment of the demo shows the key at " + demoClock(key) + "; " +
                      playedSpan() + ", so playback stays at " + demoClock(playbackTime));
    }
    playbackTime = key;
    followScript = true;
    playbackSpeed = 0;
}
