/*
 * Loads demos for tests and writes a script's output demo, reading it back from disk so that the
 * caller sees what the file holds.
 */
#include "support/OutputDemos.h"

#include <gtest/gtest.h>

#include "jobs/OutputGeneration.h"
#include "script/PathEvaluation.h"
#include "support/CoutCapture.h"
#include "support/Paths.h"

Demo loadedDemo(const std::string& path) {
    CoutCapture quiet;
    Demo demo;
    // EXPECT records a failure and goes on, so the caller still gets a demo.
    EXPECT_TRUE(demo.load(path)) << path;
    return demo;
}

Demo writtenOutput(const Demo& input, const CameraScript& script, const std::string& folderName) {
    const std::string path = freshTempDir(folderName) + "/out.dem";
    PathEvaluation evaluation(input);
    EXPECT_TRUE(writeOutputDemo(input, script, evaluation, path));
    return loadedDemo(path);
}
