#include "live/LiveEditor.h"

#include "base/Console.h"
#include "demo/Demo.h"
#include "base/TextError.h"
#include "live/StopSignal.h"
#include "script/CameraScript.h"

namespace {
constexpr int32_t PLAY_SPEED = 2;  // one block forward per pass
}

// The stop handler goes in before the client is accepted, so that a stop
// right after the connection still ends editing with the script saved.
LiveEditor::LiveEditor(Demo& demo, CameraScript& script, PathEvaluation& evaluation, std::string scriptPath,
                       PlaybackPace::WallClock clock)
    : ClientLink(demo),
      script(script),
      evaluation(evaluation),
      scriptPath(std::move(scriptPath)),
      pace(clock),
      overlay(demo, script, evaluation),
      wallClock(std::move(clock)) {
    // The overlay's markers need their model in the live sign-on's list.
    writing.appendedModel = PathOverlay::MARKER_MODEL;
    StopSignal::install();
}

// The free camera starts where the recording player first stood, looking
// where the player looked; a demo without the player leaves it as it was.
void LiveEditor::startAtPlayer() {
    if (!demo.playerStart.taken) return;
    for (int axis = 0; axis < 3; ++axis) {
        camera.position[axis] = demo.playerStart.position[axis];
        camera.angles[axis] = demo.playerStart.angles[axis];
    }
}

bool LiveEditor::runEditLoop() {
    try {
        quietenClientConsole();
        signOn(playbackTime);
        startEditing();
        for (;;) editPass();
    } catch (const TextError& error) {
        // A stop signal can also end a sign-on wait, as a failed receive;
        // the signal is the reason then.
        printLine(StopSignal::requested() ? StopSignal::reason() : error.what());
    } catch (...) {
        printLine("Cought unexpected exception");
    }
    releaseClient();
    return false;
}

void LiveEditor::startEditing() {
    startAtPlayer();
    // A key placed at once takes a time the first frame's block shows.
    playbackTime = EDIT_START_TIME;
    demo.keepInsideCurrentBlock(playbackTime);
    float probe = EDIT_PROBE_TIME;
    script.nextKeyTime(probe);
    const bool playAlong = 2 * probe < demo.endTime();
    playbackSpeed = playAlong || scriptCreated ? PLAY_SPEED : 0;
    followScript = playAlong && !scriptCreated;
    clientLevel = demo.levels.levelOfBlock(demo.cursor);
    lastHeard = Clock::now();
}
