/*
 * Pins down the exact bytes of the frames the live editor sends to its client. The LiveFrameTest
 * cases send over a loopback UDP socket and compare what arrives with a frame joined from literal
 * parts: an 8-byte header, the demo block, the camera update, an optional view turn and the status
 * text. The size cases skip the socket and have the editor compose into a buffer, to see which
 * messages are dropped when a block leaves too little room.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "EditorFixtures.h"
#include "base/MessageBuffer.h"
#include "live/FreeCamera.h"
#include "support/UdpPeer.h"
#include "support/ProcessState.h"

namespace {

Bytes textBytes(const std::string& text) {
    Bytes bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A block of one print message, k bytes long in all.
Bytes printBlockOfSize(int32_t k) {
    // The opcode and the closing NUL take 2 of the k bytes, so k must be at least 2; a smaller
    // value would wrap to a huge string length.
    return join({{0x08}, textBytes(std::string(static_cast<size_t>(k - 2), 'a'))});
}

const Bytes HELLO_BLOCK = join({{0x08}, textBytes("hello\n")});
// The camera at (100, -50.5, 24.99) looking (10, 90, 0), as entity 449.
const Bytes CAMERA_UPDATE = {0x9F, 0x43, 0xC1, 0x01, 0x20, 0x03, 0x07, 0x6C, 0xFE, 0x40, 0xC7, 0x00, 0x00};
// The client's view turned to (10, 90, 0) at 255/360 per byte.
const Bytes SET_ANGLE = {0x0A, 0x07, 0x3F, 0x00};

class LiveFrameTest : public ::testing::Test {
protected:
    // Leaves one block at 75.25 s, a script with keys at 70 and 75.25 s, and playback on the
    // second key. A following frame therefore shows the key mark unless a test moves the playback
    // time.
    void SetUp() override {
        resetProcessState();
        const float angles[3] = {0, 0, 0};
        demo.blocks.emplace_back(HELLO_BLOCK.data(), static_cast<int32_t>(HELLO_BLOCK.size()), angles);
        demo.blocks.back().time = 75.25f;
        FreeCamera& camera = editor.camera;
        camera.position[0] = 100;
        camera.position[1] = -50.5f;
        camera.position[2] = 24.99f;
        camera.angles[0] = 10;
        camera.angles[1] = 90;
        camera.angles[2] = 0;
        script = scriptThrough({keyAt(70, 0), keyAt(75.25f, 0)});
        editor.playbackTime = 75.25f;
        ASSERT_TRUE(editor.linkOnLoopback(client.port()));
    }

    // The next frame as the client receives it; empty when none came.
    Bytes nextFrame() {
        editor.sendLiveFrame();
        Received frame;
        if (!client.receive(frame, 5000)) return {};
        EXPECT_EQ(frame.address, "127.0.0.1");
        EXPECT_EQ(frame.port, editor.localPort());
        return frame.bytes;
    }

    // Members are built in this order, so demo and script must stay above the editor that is
    // constructed from them. Tests change both afterwards and expect the next frame to show it.
    Demo demo;
    CameraScript script;
    TestEditor editor{demo, script};
    UdpPeer client{"127.0.0.1"};
};

TEST_F(LiveFrameTest, FreeFlightFrameIsBlockCameraAndClockOnly) {
    editor.followScript = false;
    // The length byte counts the header too: 8 + 8 for the block + 13 for the camera + 1 opcode +
    // 8 for the text with its NUL = 38.
    const Bytes expected = join({{0x00, 0x10, 0x00, 38, 0, 0, 0, 0}, HELLO_BLOCK, CAMERA_UPDATE, {0x1A},
                                 textBytes("1:15.25")});
    EXPECT_EQ(nextFrame(), expected);
}

TEST_F(LiveFrameTest, FollowingFrameTurnsTheViewAndMarksTheKey) {
    editor.followScript = true;
    const Bytes expected = join({{0x00, 0x10, 0x00, 46, 0, 0, 0, 0}, HELLO_BLOCK, CAMERA_UPDATE, SET_ANGLE, {0x1A},
                                 textBytes("(+)\n1:15.25")});
    EXPECT_EQ(nextFrame(), expected);
}

// A block without a time shows the moment playback stands at, not 0.00.
TEST_F(LiveFrameTest, ABlockWithoutATimeShowsThePlaybackTime) {
    editor.followScript = false;
    demo.blocks.back().time = 0;
    // 72.625 s is 1 minute and 12.625 s, and the expected text ends in .62, not .63.
    editor.playbackTime = 72.625f;
    const Bytes expected = join({{0x00, 0x10, 0x00, 38, 0, 0, 0, 0}, HELLO_BLOCK, CAMERA_UPDATE, {0x1A},
                                 textBytes("1:12.62")});
    EXPECT_EQ(nextFrame(), expected);
}

// Along a clean script the recorded print goes; in free flight the client
// sees the block as recorded.
TEST_F(LiveFrameTest, ACleanScriptLeavesThePlayersPrintOutWhileFollowing) {
    script.clean = true;
    editor.followScript = true;
    EXPECT_EQ(nextFrame(), join({{0x00, 0x10, 0x00, 38, 0, 0, 0, 0}, CAMERA_UPDATE, SET_ANGLE, {0x1A},
                                 textBytes("(+)\n1:15.25")}));
    // The same editor sends the block again once it stops following, so leaving the print out must
    // not alter the demo's own block. The sequence number goes on to 1 across the switch.
    editor.followScript = false;
    EXPECT_EQ(nextFrame(), join({{0x00, 0x10, 0x00, 38, 0, 0, 0, 1}, HELLO_BLOCK, CAMERA_UPDATE, {0x1A},
                                 textBytes("1:15.25")}));
}

TEST_F(LiveFrameTest, PausedFramesRepeatTheBlockWithConsecutiveSequenceNumbers) {
    editor.followScript = true;
    // The keys lie 5.25 s apart and 72.625 is 2.625 s past the first, which puts the plus sign in
    // the middle of the bar. The clock below it still reads 1:15.25, because the block's own time
    // takes precedence over the playback time.
    editor.playbackTime = 72.625f;  // half way: a bar
    const Bytes first = nextFrame();
    const Bytes second = nextFrame();
    const Bytes third = nextFrame();
    ASSERT_GT(first.size(), 8u);
    const std::string bar = "[" + std::string(15, '-') + "+" + std::string(15, '-') + "]\n";
    const Bytes payload = join({HELLO_BLOCK, CAMERA_UPDATE, SET_ANGLE, {0x1A}, textBytes(bar + "1:15.25")});
    // The payload is 68 bytes, so the length is 76 and fits the header's low length byte.
    const uint8_t length = static_cast<uint8_t>(8 + payload.size());
    EXPECT_EQ(first, join({{0x00, 0x10, 0x00, length, 0, 0, 0, 0}, payload}));
    EXPECT_EQ(second, join({{0x00, 0x10, 0x00, length, 0, 0, 0, 1}, payload}));
    EXPECT_EQ(third, join({{0x00, 0x10, 0x00, length, 0, 0, 0, 2}, payload}));
    EXPECT_EQ(editor.nextSequence(), 3);
}

struct FitCase {
    int32_t blockSize;
    int32_t frameLength;
    bool block, setAngle, status;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from LiveFrameTest.
class OversizedBlockTest : public LiveFrameTest, public ::testing::WithParamInterface<FitCase> {};

// Following outside every segment, on a block without a time at playback
// time 0: the status message is 1A "0.00" 00, 6 bytes; header 8, camera
// update 13, set-angle 4.
TEST_P(OversizedBlockTest, FrameNeverOutgrowsItsBufferAndKeepsWholeMessages) {
    const FitCase& c = GetParam();
    const Bytes bytes = printBlockOfSize(c.blockSize);
    const float angles[3] = {0, 0, 0};
    // Replacing the block also discards the 75.25 s set in SetUp(), which is why the status falls
    // back to the playback time.
    demo.blocks[0] = DemoBlock(bytes.data(), static_cast<int32_t>(bytes.size()), angles);
    script = CameraScript();
    editor.followScript = true;
    editor.playbackTime = 0;

    MessageBuffer writer(ClientLink::SEND_BUFFER_SIZE);
    editor.composeLiveFrame(writer);
    EXPECT_FALSE(writer.overflowed());
    // This has to stop the test on a mismatch, since the offsets below index the storage on the
    // strength of this length.
    ASSERT_EQ(writer.length, c.frameLength);

    const auto at = [&](int32_t offset) { return writer.storage[static_cast<size_t>(offset)]; };
    int32_t offset = 8;
    // Right after the header comes either the print opcode 0x08 or, when the block was left out,
    // the camera update's 0x9F.
    EXPECT_EQ(at(offset) == 0x08, c.block);
    if (c.block) {
        EXPECT_EQ(at(offset + c.blockSize - 1), 0);  // the whole print message, its NUL last
        offset += c.blockSize;
    }
    EXPECT_EQ(at(offset), 0x9F);
    EXPECT_EQ(at(offset + 1), 0x43);
    offset += 13;
    if (c.setAngle) {
        EXPECT_EQ(at(offset), 0x0A);
        offset += 4;
    }
    if (c.status) {
        const Bytes status = join({{0x1A}, textBytes("0.00")});
        EXPECT_EQ(Bytes(writer.storage.begin() + offset, writer.storage.begin() + offset + 6), status);
        offset += 6;
    }
    // Ending exactly at the frame length proves that nothing follows the expected messages.
    EXPECT_EQ(offset, c.frameLength);
}

// The buffer holds 20000 bytes, and header and camera update need 21 of them, so 19979 is the
// largest block that is kept. The view turn needs 4 more, which allows blocks up to 19975, and the
// status another 6, up to 19969. From 19980 on the block gives way to the camera update, and the
// rest makes 8 + 13 + 4 + 6 = 31 bytes.
INSTANTIATE_TEST_SUITE_P(Sizes, OversizedBlockTest,
                         ::testing::Values(FitCase{19969, 20000, true, true, true},    // everything, exactly full
                                           FitCase{19970, 19995, true, true, false},   // no room for the status
                                           FitCase{19975, 20000, true, true, false},   // the view angles just fit
                                           FitCase{19976, 19997, true, false, false},  // camera update only
                                           FitCase{19979, 20000, true, false, false},  // it just fits
                                           FitCase{19980, 31, false, true, true},      // the block is left out
                                           FitCase{40000, 31, false, true, true}));

}  // namespace
