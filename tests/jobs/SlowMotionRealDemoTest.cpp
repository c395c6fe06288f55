// Every real demo of both folders converted with a slow segment, and with a
// fast film around it: the film times, the spacing of blocks and every
// message that happens once, level by level, in every protocol.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "demo/Demo.h"
#include "jobs/FilmPacing.h"
#include "jobs/OutputGeneration.h"
#include "messages/BaselineMessage.h"
#include "messages/ClientDataMessage.h"
#include "messages/MessageVisitor.h"
#include "messages/SetViewMessage.h"
#include "messages/TextMessage.h"
#include "messages/TimeMessage.h"
#include "script/FilmClock.h"
#include "script/PathEvaluation.h"
#include "support/CoutCapture.h"
#include "support/OutputDemos.h"
#include "support/Paths.h"
#include "support/SpeedScripts.h"

namespace {

constexpr float SLOW = 0.25f, SLOW_SECONDS = 1;

// The messages of a block that happen once, as written: all but its time,
// its player state and its entities, and the views and baselines, which an
// output writes of its own for the camera whatever its speed.
class OnceMessages : public MessageVisitor {
public:
    void visit(const ServerMessage& message) override {
        const uint8_t opcode = message.opcode();
        if (opcode == TimeMessage::OPCODE_BYTE || opcode == ClientDataMessage::OPCODE_BYTE ||
            opcode == SetViewMessage::OPCODE_BYTE || opcode == BaselineMessage::OPCODE_BYTE ||
            opcode == BaselineMessage::LONG_OPCODE_BYTE) {
            return;
        }
        // The zoom's commands are the output's own too.
        const auto* command = dynamic_cast<const StuffTextMessage*>(&message);
        if (command && command->text.rfind("fov ", 0) == 0) return;
        MessageBuffer bytes(1 << 16);
        message.write(bytes, MessageWriteState{});
        written.emplace_back(bytes.storage.begin(), bytes.storage.begin() + bytes.length);
    }
    void visitUpdate(const EntityUpdateMessage&) override {}

    std::vector<std::vector<uint8_t>> written;
};

// Every message that happens once in the game (after each level's sign-on,
// where the output adds the camera's), in order, and how many blocks hold any.
std::vector<std::vector<uint8_t>> onceMessagesOf(const Demo& demo, int& blocksHolding) {
    OnceMessages all;
    blocksHolding = 0;
    for (const DemoLevel& level : demo.levels) {
        for (int32_t i = level.playStart; i < level.endBlock; ++i) {
            const size_t before = all.written.size();
            demo.blocks[static_cast<size_t>(i)].visitMessages(all, &demo.models);
            if (all.written.size() > before) ++blocksHolding;
        }
    }
    return all.written;
}

// Gaps between timed blocks of one level longer than limit, outside the
// given timeline stretch (for the output, on its own timeline: none given).
int longGaps(const Demo& demo, double limit, double from = 0, double to = -1) {
    int count = 0;
    for (const DemoLevel& level : demo.levels) {
        float previous = NAN;
        for (int32_t i = level.playStart; i < level.endBlock; ++i) {
            const float time = demo.blocks[static_cast<size_t>(i)].time;
            if (!std::isfinite(time) || time == 0) continue;
            const bool overlaps = time > from && previous < to;
            if (time - previous > limit && !overlaps) ++count;
            previous = time;
        }
    }
    return count;
}

enum class Path { LINEAR, SMOOTH_ZOOM_LOOK };

void checkSlowSegment(const std::string& path, float around, Path kind = Path::LINEAR) {
    Demo input;
    {
        CoutCapture quiet;
        ASSERT_TRUE(input.load(path));
    }
    float slowFrom = 0;
    CameraScript script = slowSegmentScript(input, around, SLOW, SLOW_SECONDS, slowFrom);
    if (kind == Path::SMOOTH_ZOOM_LOOK) {
        script.path = PathKind::SMOOTH;
        script.settings[script.segments.front().start.time].look = 1;
        script.settings[script.segments.front().start.time].fov = 60;
        script.settings[slowFrom].fov = 30;
    }
    const FilmClock film(script, input.levels[0].firstTime);
    const std::string out = freshTempDir("slow-real") + "/out.dem";
    PathEvaluation evaluation(input);
    ASSERT_TRUE(writeOutputDemo(input, script, evaluation, out));
    Demo output;
    {
        CoutCapture quiet;
        ASSERT_TRUE(output.load(out));
    }
    ASSERT_EQ(output.levels.count(), input.levels.count());
    // Each level lasts as long as its film.
    for (int32_t level = 0; level < input.levels.count(); ++level) {
        const DemoLevel& recorded = input.levels[level];
        if (!recorded.timed) continue;
        const double length = film.filmAt(recorded.lastTime) - film.filmAt(recorded.firstTime);
        const DemoLevel& filmed = output.levels[level];
        EXPECT_NEAR(filmed.lastTime - filmed.firstTime, length, 2e-3 + 1e-6 * length) << path << " level " << level;
    }
    // Every message that happens once is there, in order, in as many blocks
    // as recorded unless blocks merged.
    int inputHolding = 0, outputHolding = 0;
    const auto recordedOnce = onceMessagesOf(input, inputHolding);
    const auto writtenOnce = onceMessagesOf(output, outputHolding);
    EXPECT_TRUE(recordedOnce == writtenOnce) << path << ": " << recordedOnce.size() << " recorded, "
                                             << writtenOnce.size() << " written";
    if (around <= 1) EXPECT_EQ(outputHolding, inputHolding) << path;
    if (around > 1) {
        EXPECT_LE(outputHolding, inputHolding) << path;
        // Beside the slow second of a demo of a few seconds, the in-between blocks outnumber the merged.
        if (input.endTime() - input.startTime() > 5 * SLOW_SECONDS) {
            EXPECT_LT(output.blocks.size(), input.blocks.size()) << path << ": nothing merged";
        }
    }
    // Slower than recorded, no gap is longer than the longest allowed: those
    // longer stand where the film is at the recording's speed, as recorded.
    const double limit = FilmPacing::LONGEST_GAP + 1e-4;
    const float slowTo = slowFrom + SLOW_SECONDS;
    if (around == 1 && kind == Path::LINEAR) {
        EXPECT_EQ(longGaps(output, limit), longGaps(input, limit, slowFrom - 0.1, slowTo + 0.1)) << path;
    }
    // A smooth speed curve swings past its keys on either side, where the
    // film may be faster than recorded; inside the slow stretch on the first
    // level, whose times are the timeline's, no gap is too long.
    if (kind == Path::SMOOTH_ZOOM_LOOK && input.levels[0].holdsTime(slowTo)) {
        const double from = film.filmAt(slowFrom), to = film.filmAt(slowTo);
        const int overlapping = longGaps(output, limit) - longGaps(output, limit, from, to);
        EXPECT_EQ(overlapping, 0) << path;
        int inside = 0;
        for (const DemoLevel& level : output.levels) {
            for (int32_t i = level.playStart; i < level.endBlock; ++i) {
                const float time = output.blocks[static_cast<size_t>(i)].time;
                inside += time >= from && time <= to;
            }
        }
        EXPECT_GE(inside, static_cast<int>((to - from) / FilmPacing::LONGEST_GAP)) << path;
    }
}

// A clean camera leaves the same messages out of a slow or a fast film as
// out of one at the recording's speed on the same path: in-between and
// merged blocks neither bring back what it leaves out nor lose what it keeps.
void checkCleanFilm(const std::string& path, float around) {
    Demo input;
    {
        CoutCapture quiet;
        ASSERT_TRUE(input.load(path));
    }
    float slowFrom = 0;
    CameraScript paced = slowSegmentScript(input, around, SLOW, SLOW_SECONDS, slowFrom);
    paced.clean = true;
    CameraScript asRecorded = paced;
    for (auto& setting : asRecorded.settings) setting.second.speed.reset();
    const Demo pacedFilm = writtenOutput(input, paced, "clean-paced");
    const Demo plainFilm = writtenOutput(input, asRecorded, "clean-as-recorded");
    ASSERT_EQ(pacedFilm.levels.count(), input.levels.count()) << path;
    ASSERT_EQ(plainFilm.levels.count(), input.levels.count()) << path;
    int pacedHolding = 0, plainHolding = 0;
    EXPECT_TRUE(onceMessagesOf(pacedFilm, pacedHolding) == onceMessagesOf(plainFilm, plainHolding))
        << path << " at " << around;
}

TEST(SlowMotionRealDemos, EveryDemoCleanInASlowAndAFastFilm) {
    if (everyRealDemo().empty()) GTEST_SKIP() << "no real demos in " << sharedDir();
    for (const std::string& path : everyRealDemo()) {
        checkCleanFilm(path, 1);
        checkCleanFilm(path, 20);
    }
}

TEST(SlowMotionRealDemos, EveryDemoWithASlowSegment) {
    if (everyRealDemo().empty()) GTEST_SKIP() << "no real demos in " << sharedDir();
    for (const std::string& path : everyRealDemo()) checkSlowSegment(path, 1);
}

TEST(SlowMotionRealDemos, EveryDemoWithASlowSegmentOnASmoothPathThatZoomsAndLooks) {
    if (everyRealDemo().empty()) GTEST_SKIP() << "no real demos in " << sharedDir();
    for (const std::string& path : everyRealDemo()) checkSlowSegment(path, 1, Path::SMOOTH_ZOOM_LOOK);
}

TEST(SlowMotionRealDemos, EveryDemoWithASlowSegmentInAFastFilm) {
    if (everyRealDemo().empty()) GTEST_SKIP() << "no real demos in " << sharedDir();
    for (const std::string& path : everyRealDemo()) checkSlowSegment(path, 20);
}

}  // namespace
