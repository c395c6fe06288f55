// Any bytes as a demo file, through the steps a conversion takes: load, play
// the blocks as live editing would, and write the output demo. Loading must
// keep no more than the file holds, every later step must stay inside the
// blocks it was given, and the output must load again with every block.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include <unistd.h>
#include <utility>

#include "base/BinaryFile.h"
#include "demo/Demo.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/QuietConsole.h"
#include "jobs/OutputGeneration.h"
#include "script/PathEvaluation.h"
#include "messages/MessageWriteState.h"
#include "messages/ServerInfoMessage.h"
#include "script/CameraScript.h"
#include "support/ProcessState.h"

namespace {

constexpr int64_t BLOCK_HEADER_BYTES = 16;  // size and view angles
constexpr int PLAYBACK_STEPS = 64;          // per speed; each step is itself bounded by the demo

// Every block kept came from the file: its bytes and header lie in it, never
// a size the file only claimed.
void checkBlocksFitFile(const Demo& demo, size_t fileSize) {
    int64_t consumed = 0;
    for (const DemoBlock& block : demo.blocks) {
        FUZZ_CHECK(block.length() > 0);
        consumed += BLOCK_HEADER_BYTES + block.length();
    }
    FUZZ_CHECK(consumed <= static_cast<int64_t>(fileSize));
}

bool listsLevel(const DemoBlock& block) { return block.holdsServerInfo; }

// A demo loads when it has more than its sign-on blocks, unless its first
// level is in a protocol no client reads: then loading stopped before any
// server info could be kept.
void checkLoadResult(const Demo& demo, bool loaded) {
    const bool pastSignOn = demo.blocks.size() > static_cast<size_t>(Demo::SIGNON_BLOCKS);
    if (loaded || !pastSignOn) {
        FUZZ_CHECK(loaded == pastSignOn);
        return;
    }
    FUZZ_CHECK(std::none_of(demo.blocks.begin(), demo.blocks.end(), listsLevel));
}

bool namesBlock(const Demo& demo, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < demo.blocks.size();
}

// Every camera write puts the number in a 16-bit field; entity 0 is the world.
void checkCameraEntity(const Demo& demo) {
    const int camera = demo.cameraEntity;
    FUZZ_CHECK(camera > 0 && camera <= UINT16_MAX);
}

// The levels cover the blocks one after the other, each with its play inside
// it, and moving times onto the timeline never made one that is not a number.
void checkLevels(const Demo& demo) {
    int32_t next = 0;
    for (const DemoLevel& level : demo.levels) {
        FUZZ_CHECK(level.firstBlock == next);
        FUZZ_CHECK(level.endBlock > level.firstBlock || demo.blocks.empty());
        FUZZ_CHECK(level.playStart >= level.firstBlock && level.playStart <= level.endBlock);
        FUZZ_CHECK(demo.blocks.empty() || (level.playEnd >= level.firstBlock && level.playEnd < level.endBlock));
        FUZZ_CHECK(std::isfinite(level.offset) && std::isfinite(level.firstTime) && std::isfinite(level.lastTime));
        next = level.endBlock;
    }
    FUZZ_CHECK(next == static_cast<int32_t>(demo.blocks.size()));
}

void checkBounds(const Demo& demo) {
    FUZZ_CHECK(namesBlock(demo, demo.cursor));
    FUZZ_CHECK(namesBlock(demo, demo.endIndex));
    FUZZ_CHECK(namesBlock(demo, demo.startIndex));
}

// Live editing sends the current block after every step of the cursor.
void playBlocks(Demo& demo) {
    float time = demo.startTime();
    for (const int32_t startSpeed : {3, 2, 1, -1, -2, -3}) {
        for (const bool skipRepeats : {false, true}) {
            int32_t speed = startSpeed;
            for (int step = 0; step < PLAYBACK_STEPS && speed != 0; ++step) {
                demo.advance(speed, time, skipRepeats);
                FUZZ_CHECK(namesBlock(demo, demo.cursor));
                FUZZ_CHECK(!demo.currentBlock().encoded(demo.liveWriting()).overflowed());
            }
        }
    }
    for (const float target : {demo.startTime(), demo.endTime()}) {
        demo.seek(target);
        FUZZ_CHECK(namesBlock(demo, demo.cursor));
    }
}

// One output file per fuzzing process, so that workers never share one.
std::string outputPath() {
    const std::string name = "pivora-fuzz-output-" + std::to_string(getpid()) + ".dem";
    return (std::filesystem::temp_directory_path() / name).string();
}

// The conversion without a client: a script made from the demo, and the
// output demo written as a conversion writes it, which loads again block for block.
void convert(const Demo& demo) {
    CameraScript script;
    script.createFromDemo(demo);
    const std::string path = outputPath();
    PathEvaluation evaluation(demo);
    FUZZ_CHECK(writeOutputDemo(demo, script, evaluation, path));
    Demo output;
    FUZZ_CHECK(output.load(path));
    FUZZ_CHECK(output.blocks.size() == demo.blocks.size());
    std::filesystem::remove(path);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietConsole::install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    resetProcessState();
    BinaryFile file;
    FUZZ_CHECK(file.openMemory(data, size));
    Demo demo;
    const bool loaded = demo.load(std::move(file));
    checkLoadResult(demo, loaded);
    checkBlocksFitFile(demo, size);
    checkCameraEntity(demo);
    checkLevels(demo);
    if (!loaded) return 0;
    checkBounds(demo);
    playBlocks(demo);
    convert(demo);
    return 0;
}
