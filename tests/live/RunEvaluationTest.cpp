// The path evaluation a run owns: live editing leaves its roll smoothing
// where it was, and the output written after it goes on from there.
#include <gtest/gtest.h>

#include "EditorFixtures.h"
#include "jobs/OutputGeneration.h"
#include "support/CoutCapture.h"
#include "support/Paths.h"
#include "support/ProcessState.h"

namespace {

float firstFilmedRoll(const Demo& input, const CameraScript& script, PathEvaluation& evaluation) {
    const std::string path = freshTempDir("run-evaluation") + "/out.dem";
    EXPECT_TRUE(writeOutputDemo(input, script, evaluation, path));
    const CoutCapture quiet;
    Demo output;
    EXPECT_TRUE(output.load(path));
    return output.blocks[static_cast<size_t>(sampleBlock(0))].viewAngles[2];
}

TEST(RunEvaluation, TheOutputGoesOnFromTheRollLiveEditingLeft) {
    resetProcessState();
    Demo demo;
    loadSampleDemo(demo);
    // Turning all the way, so every evaluation banks and moves the smoothing.
    CameraKey start = keyAt(1.5f, 0), end = keyAt(5.4f, 100);
    end.angles[1] = 270;
    CameraScript script = scriptThrough({start, end});
    TestEditor editor(demo, script);
    editor.followScript = true;
    editor.playbackSpeed = 2;
    for (int pass = 0; pass < 10; ++pass) editor.applyPass(ClientInput(), false);
    const CameraPathState leftByEditing = editor.evaluation.state;
    ASSERT_NE(leftByEditing.smoothedRoll, 0);

    // The first filmed block banks from the editor's smoothing, not from a fresh one.
    CameraPathState carried = leftByEditing;
    float position[3] = {0, 0, 0}, angles[3] = {0, 0, 0};
    script.evaluate(demo.blocks[static_cast<size_t>(sampleBlock(0))].time, position, angles, carried);
    const float carriedRoll = angles[2];
    EXPECT_EQ(firstFilmedRoll(demo, script, editor.evaluation), carriedRoll);

    // A second output in the process starts from a fresh evaluation.
    PathEvaluation fresh(demo);
    CameraPathState freshState;
    script.evaluate(demo.blocks[static_cast<size_t>(sampleBlock(0))].time, position, angles, freshState);
    EXPECT_EQ(firstFilmedRoll(demo, script, fresh), angles[2]);
    EXPECT_NE(angles[2], carriedRoll);  // so the two runs can be told apart
}

}  // namespace
