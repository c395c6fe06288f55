#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "demo/Demo.h"
#include "live/LiveEditor.h"
#include "script/CameraScript.h"
#include "script/PathEvaluation.h"
#include "support/ScriptKeys.h"

// The path evaluation a test editor's run owns, made before the editor.
struct OwnEvaluation {
    explicit OwnEvaluation(const Demo& demo) : runEvaluation(demo) {}
    PathEvaluation runEvaluation;
};

// The live editor with its steps and state reachable from tests.
class TestEditor : private OwnEvaluation, public LiveEditor {
public:
    TestEditor(Demo& demo, CameraScript& script, PlaybackPace::WallClock clock = PlaybackPace::steadySeconds,
               std::string scriptPath = "")
        : OwnEvaluation(demo), LiveEditor(demo, script, runEvaluation, std::move(scriptPath), std::move(clock)) {}

    using LiveEditor::applyPass;
    using LiveEditor::camera;
    using LiveEditor::evaluation;
    using LiveEditor::flightClock;
    using LiveEditor::consoleAnswers;
    using LiveEditor::runConsoleCommand;
    using LiveEditor::composeLiveFrame;
    using LiveEditor::followScript;
    using LiveEditor::overlay;
    using LiveEditor::pace;
    using LiveEditor::playbackSpeed;
    using LiveEditor::playbackTime;
    using LiveEditor::receiveInput;
    using LiveEditor::startEditing;

    void setSilenceLimit(const ACE_Time_Value& limit) { receiveTimeout = limit; }
    int32_t nextSequence() const { return sequence; }
    // Opens the client socket on 127.0.0.1 and takes the peer at 127.0.0.1
    // and peerPort as the accepted client; false when the socket cannot open.
    bool linkOnLoopback(uint16_t peerPort);
    uint16_t localPort() const;
};

// A wall clock that moves only when a test moves it.
struct ManualClock {
    double seconds = 1000;
    PlaybackPace::WallClock reader() {
        return [this] { return seconds; };
    }
};

// The sample demo (sign-on in blocks 0 to 2, then one block every 0.1 s from
// 1.5 s), loaded into demo, with playback where the sign-on leaves it: at
// block 3, which is also the playback start.
void loadSampleDemo(Demo& demo, int blockCount = 40);
// The index of the sample demo's block at 1.5 s + step × 0.1 s.
constexpr int32_t sampleBlock(int step) { return 3 + step; }


