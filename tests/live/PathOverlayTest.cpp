// The overlay in live frames: markers at the keys, the path's dots on the
// curve the output films, the played key and segment marked apart, beams,
// what cmd show leaves out, and frames that stay within what clients read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "EditorFixtures.h"
#include "LiveFrameReader.h"
#include "OverlayReader.h"
#include "base/BinaryFile.h"
#include "base/MessageBuffer.h"
#include "support/CoutCapture.h"
#include "support/Paths.h"
#include "support/ProcessState.h"
#include "support/SyntheticDemo.h"

namespace {

constexpr double EIGHTH = 1.0 / 8;

CameraKey keyAt(float t, float x, float y, float yaw) {
    CameraKey key;
    key.time = t;
    key.position[0] = x;
    key.position[1] = y;
    key.position[2] = 64;
    key.angles[1] = yaw;
    return key;
}

// Three keys with a turn between them: (0, 0), (400, 0), (400, 400).
CameraScript turningScript(PathKind kind) {
    CameraScript script = scriptThrough({keyAt(1.5f, 0, 0, 0), keyAt(3.0f, 400, 0, 0), keyAt(5.0f, 400, 400, 90)});
    script.path = kind;
    return script;
}

double distance(const float a[3], const double b[3]) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

class PathOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProcessState();
        loadSampleDemo(demo);
        // In free flight, off to the side of the first key.
        editor.camera.position[0] = -100;
        editor.camera.position[1] = -50;
        editor.camera.position[2] = 64;
        editor.playbackTime = 2.0f;
        editor.followScript = false;
    }

    // The frame's bytes from the end of the block (where a frame without the
    // overlay has its camera update) to the camera update.
    Overlay nextOverlay(bool expectWhole = true) {
        const PathOverlay::Shown shown = editor.overlay.shown;
        editor.overlay.shown = PathOverlay::Shown::OFF;
        const Bytes without = composed();
        editor.overlay.shown = shown;
        const Bytes with = composed();
        LiveFrame plain, drawn;
        Overlay overlay;
        EXPECT_TRUE(readLiveFrame(without, plain));
        EXPECT_TRUE(readLiveFrame(with, drawn));
        frameLength = with.size();
        const Bytes part(with.begin() + static_cast<long>(plain.cameraAt), with.begin() + static_cast<long>(drawn.cameraAt));
        EXPECT_EQ(readOverlay(part, overlay), expectWhole);
        overlayLength = part.size();
        return overlay;
    }

    Bytes composed() {
        MessageBuffer writer(ClientLink::SEND_BUFFER_SIZE);
        editor.composeLiveFrame(writer);
        EXPECT_FALSE(writer.overflowed());
        return Bytes(writer.storage.begin(), writer.storage.begin() + writer.length);
    }

    Demo demo;
    CameraScript script = turningScript(PathKind::SMOOTH);
    ManualClock clock;
    TestEditor editor{demo, script, clock.reader()};
    size_t frameLength = 0;
    size_t overlayLength = 0;
};

// Every frame, refreshing or not, lists each key's marker: a client hides an
// entity that a frame with a time does not list.
TEST_F(PathOverlayTest, EveryFrameHasAMarkerAtEachKey) {
    const int32_t model = static_cast<int32_t>(demo.models.modelNames().size()) + 1;
    ASSERT_GT(demo.overlayEntity, demo.cameraEntity);
    for (int frame = 0; frame < 6; ++frame) {
        const Overlay overlay = nextOverlay();
        ASSERT_EQ(overlay.markers.size(), 3u) << "frame " << frame;
        for (size_t i = 0; i < 3; ++i) {
            const OverlayMarker& marker = overlay.markers[i];
            const CameraKey key = script.keysInPathOrder()[i];
            double at[3];
            unitsOf(marker.origin, at);
            EXPECT_LE(distance(key.position, at), std::sqrt(3.0) * EIGHTH) << "frame " << frame << " key " << i;
            EXPECT_EQ(marker.model, model);
            EXPECT_GE(marker.entity, demo.overlayEntity);
            EXPECT_LT(marker.entity, demo.overlayEntity + OVERLAY_ENTITY_COUNT);
            EXPECT_EQ(marker.angles[1], static_cast<int>(key.angles[1] * 256 / 360));
        }
        clock.seconds += 0.04;  // a refresh every third frame or so
    }
}

// The dots lie on the path the output films, closer together near the
// camera; the segment played has a colour of its own.
TEST_F(PathOverlayTest, DotsLieOnTheFilmedPathFinerNearTheCamera) {
    const Overlay overlay = nextOverlay();
    ASSERT_GT(overlay.dots.size(), 20u);
    const double camera[3] = {-100, -50, 64};
    double nearestGap = 0, farthestGap = 0, nearest = 1e9, farthest = 0;
    for (const OverlayDots& dots : overlay.dots) {
        double at[3];
        unitsOf(dots.origin, at);
        EXPECT_LE(distanceToPath(script, 1.5f, 5.0f, at), 0.5) << at[0] << " " << at[1] << " " << at[2];
        // The first segment runs from x 0 to 400 along y 0, the second from
        // there to y 400.
        if (at[0] < 390) EXPECT_EQ(dots.colour, PathOverlay::PLAYED_SEGMENT_COLOUR) << at[0] << " " << at[1];
        if (at[1] > 10) EXPECT_EQ(dots.colour, PathOverlay::PATH_COLOUR) << at[0] << " " << at[1];
        EXPECT_EQ(dots.count, PathOverlay::PARTICLES_PER_DOT);
        // The gap to the next dot, for the nearest and the farthest dot.
        double gap = std::numeric_limits<double>::infinity();
        for (const OverlayDots& other : overlay.dots) {
            double there[3];
            unitsOf(other.origin, there);
            const double apart = std::hypot(there[0] - at[0], there[1] - at[1], there[2] - at[2]);
            if (apart > 0) gap = std::min(gap, apart);
        }
        const double away = std::hypot(at[0] - camera[0], at[1] - camera[1], at[2] - camera[2]);
        if (away < nearest) nearest = away, nearestGap = gap;
        if (away > farthest) farthest = away, farthestGap = gap;
    }
    EXPECT_LT(nearestGap * 2, farthestGap) << "nearest " << nearest << " farthest " << farthest;
}

// A key that looks at an entity gets a beam to where it stands in the block
// played; the key played is lit; no beam uses the camera's entity.
TEST_F(PathOverlayTest, KeyPlayedGlowsAndALookingKeyAimsABeamAtItsEntity) {
    script.settings[3.0f].look = PLAYER_ENTITY;
    editor.playbackTime = 3.0f;
    demo.cursor = sampleBlock(15);
    const Overlay overlay = nextOverlay();
    double player[3];
    ASSERT_TRUE(editor.evaluation.originOf(PLAYER_ENTITY, demo.cursor, player));
    int aims = 0, views = 0;
    for (const OverlayBeam& beam : overlay.beams) {
        EXPECT_NE(beam.entity, demo.cameraEntity);
        EXPECT_GE(beam.entity, demo.overlayEntity + PathOverlay::MARKER_COUNT);
        EXPECT_LT(beam.entity, demo.overlayEntity + OVERLAY_ENTITY_COUNT);
        double end[3];
        unitsOf(beam.end, end);
        if (beam.type == 9) {
            ++aims;
            const float second[3] = {400, 0, 64}, third[3] = {400, 400, 64};
            double start[3];
            unitsOf(beam.start, start);
            EXPECT_LE(std::min(distance(second, start), distance(third, start)), EIGHTH * 2);
            const float target[3] = {static_cast<float>(player[0]), static_cast<float>(player[1]),
                                     static_cast<float>(player[2])};
            EXPECT_LE(distance(target, end), EIGHTH * 2);
        } else {
            ++views;
            EXPECT_EQ(beam.type, 5);
        }
    }
    // The look holds from 3.0 on, so the final key looks too.
    EXPECT_EQ(aims, 2);
    EXPECT_EQ(views, 3);
    for (const OverlayMarker& marker : overlay.markers) {
        EXPECT_EQ(marker.effects != 0, marker.origin[0] == 400 * 8 && marker.origin[1] == 0) << marker.origin[0];
    }
}

struct ShowCase {
    const char* line;
    size_t markers, dots;
    bool aims;
};

class ShowTest : public PathOverlayTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowTest, ShowChoosesWhatTheWorldShows) {
    script.settings[3.0f].look = PLAYER_ENTITY;
    editor.runConsoleCommand(GetParam().line);
    ASSERT_EQ(editor.consoleAnswers.size(), 1u);
    composed();  // the answer goes out
    EXPECT_TRUE(editor.consoleAnswers.empty());
    clock.seconds += PathOverlay::REFRESH_SECONDS;
    const Overlay overlay = nextOverlay();
    EXPECT_EQ(overlay.markers.size(), GetParam().markers);
    EXPECT_EQ(overlay.dots.size() > 0, GetParam().dots > 0);
    const bool aims = std::any_of(overlay.beams.begin(), overlay.beams.end(),
                                  [](const OverlayBeam& beam) { return beam.type == 9; });
    EXPECT_EQ(aims, GetParam().aims);
    if (GetParam().markers == 0) EXPECT_EQ(overlayLength, 0u);
}

INSTANTIATE_TEST_SUITE_P(Lines, ShowTest,
                         ::testing::Values(ShowCase{"show all", 3, 1, true}, ShowCase{"show keys", 3, 0, false},
                                           ShowCase{"show off", 0, 0, false}, ShowCase{"show KEYS", 3, 0, false}));

TEST_F(PathOverlayTest, ABadShowChangesNothing) {
    for (const char* line : {"show", "show path", "show all keys"}) {
        editor.runConsoleCommand(line);
        EXPECT_EQ(editor.consoleAnswers.back(), "show: give all, keys or off, as in show keys\n") << line;
    }
    EXPECT_EQ(editor.overlay.shown, PathOverlay::Shown::ALL);
}

// Sampling the path for the dots hands nothing on to the output: the roll a
// linear path banks from its turns stays where editing left it.
TEST_F(PathOverlayTest, DrawingThePathLeavesTheRunsEvaluationAsItWas) {
    script = turningScript(PathKind::LINEAR);
    editor.evaluation.state.smoothedRoll = 7.5f;
    const Overlay overlay = nextOverlay();
    EXPECT_FALSE(overlay.dots.empty());
    EXPECT_EQ(editor.evaluation.state.smoothedRoll, 7.5f);
}

// On a demo of several levels, the overlay shows the keys and path of the
// level played only: the other level's coordinates belong to another map.
TEST(PathOverlayLevels, OnlyTheKeysOfTheLevelPlayedAreShown) {
    resetProcessState();
    Demo demo;
    {
        const Bytes bytes = twoLevelSampleDemo().bytes();
        BinaryFile file;
        file.openMemory(bytes.data(), bytes.size());
        const CoutCapture quiet;
        ASSERT_TRUE(demo.load(std::move(file)));
    }
    ASSERT_EQ(demo.levels.count(), 2);
    // Two keys on each level; a segment from one level to the other draws nothing.
    CameraScript script = scriptThrough(
        {keyAt(1.6f, 0, 0, 0), keyAt(2.2f, 100, 0, 0), keyAt(3.8f, 500, 0, 0), keyAt(5.0f, 500, 300, 90)});
    ManualClock clock;
    TestEditor editor(demo, script, clock.reader());
    editor.camera.position[2] = 300;
    for (const int32_t level : {0, 1}) {
        demo.cursor = demo.levels[level].playStart + 2;
        editor.playbackTime = demo.currentBlock().time;
        clock.seconds += 1;
        editor.overlay.shown = PathOverlay::Shown::OFF;
        MessageBuffer plain(ClientLink::SEND_BUFFER_SIZE), drawn(ClientLink::SEND_BUFFER_SIZE);
        editor.composeLiveFrame(plain);
        editor.overlay.shown = PathOverlay::Shown::ALL;
        editor.composeLiveFrame(drawn);
        LiveFrame without, with;
        ASSERT_TRUE(readLiveFrame(Bytes(plain.storage.begin(), plain.storage.begin() + plain.length), without));
        ASSERT_TRUE(readLiveFrame(Bytes(drawn.storage.begin(), drawn.storage.begin() + drawn.length), with));
        Overlay overlay;
        ASSERT_TRUE(readOverlay(Bytes(drawn.storage.begin() + static_cast<long>(without.cameraAt),
                                      drawn.storage.begin() + static_cast<long>(with.cameraAt)),
                                overlay));
        ASSERT_EQ(overlay.markers.size(), 2u) << "level " << level;
        const float firstX = level == 0 ? 0 : 500;
        EXPECT_EQ(overlay.markers[0].origin[0], firstX * 8) << "level " << level;
        ASSERT_FALSE(overlay.dots.empty());
        for (const OverlayDots& dots : overlay.dots) {
            double at[3];
            unitsOf(dots.origin, at);
            EXPECT_LE(distanceToPath(script, level == 0 ? 1.6f : 3.8f, level == 0 ? 2.2f : 5.0f, at), 0.5)
                << "level " << level << ": " << at[0] << " " << at[1];
        }
    }
}

// The largest block of the real demos, with a script of many keys and a long
// answer waiting: the frame stays within the send buffer (far below the
// 32000 bytes quakespasm reads and DarkPlaces' 65536), keeps the block and
// the camera update, and the answers take as many frames as without the
// overlay: it waits for a frame with room left after them.
TEST(PathOverlayLimits, FramesWithTheLargestRealBlocksStayWithinWhatClientsRead) {
    std::string largestDemo;
    int32_t largestBlock = -1, largestLength = 0;
    for (const std::string& path : everyRealDemo()) {
        Demo demo;
        const CoutCapture quiet;
        if (!demo.load(path)) continue;
        for (int32_t i = demo.startIndex; i <= demo.endIndex; ++i) {
            const int32_t length = demo.blocks[static_cast<size_t>(i)].encoded(demo.liveWriting()).length;
            if (length > largestLength) largestDemo = path, largestBlock = i, largestLength = length;
        }
    }
    if (largestDemo.empty()) GTEST_SKIP() << "no real demos";
    resetProcessState();
    Demo demo;
    {
        const CoutCapture quiet;
        ASSERT_TRUE(demo.load(largestDemo));
    }
    std::vector<CameraKey> keys;
    for (int i = 0; i < 1000; ++i) keys.push_back(keyAt(demo.startTime() + 0.05f * i, 8.0f * i, 0, 0));
    CameraScript script = scriptThrough(keys);
    ManualClock clock;
    TestEditor editor(demo, script, clock.reader());
    demo.cursor = largestBlock;
    editor.camera.position[0] = 4000;  // every key in sight, far and near
    int answeringFrames[2] = {0, 0};
    for (const PathOverlay::Shown shown : {PathOverlay::Shown::ALL, PathOverlay::Shown::OFF}) {
        editor.overlay.shown = shown;
        editor.runConsoleCommand("keys");
        for (int frame = 0; frame < 40; ++frame) {
            if (!editor.consoleAnswers.empty()) ++answeringFrames[shown == PathOverlay::Shown::ALL ? 0 : 1];
            MessageBuffer writer(ClientLink::SEND_BUFFER_SIZE);
            editor.composeLiveFrame(writer);
            ASSERT_FALSE(writer.overflowed());
            ASSERT_GE(writer.length, 8 + largestLength) << "the block was left out in frame " << frame;
            LiveFrame read;
            ASSERT_TRUE(readLiveFrame(Bytes(writer.storage.begin(), writer.storage.begin() + writer.length), read))
                << "frame " << frame;
            clock.seconds += 0.05;
        }
        EXPECT_TRUE(editor.consoleAnswers.empty());
    }
    std::cout << "largest real block " << largestLength << " bytes\n";
    EXPECT_GT(answeringFrames[0], 1) << "the answer should need several frames beside " << largestLength << " bytes";
    EXPECT_EQ(answeringFrames[0], answeringFrames[1]);
}

}  // namespace
