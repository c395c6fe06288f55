// Any run of datagrams from the connected client, played against a small demo
// as the edit loop plays them: each pass composes the live frame, decodes the
// next datagram and applies its movement and impulse. Whatever the client
// sends, every frame fits its datagram, the playback cursor names a block,
// the camera stays finite and the script keeps its keys in time order.
// Console command lines are carried out as typed; the run has no script
// file, so save only answers. Each pass takes 1/72 s of a clock of the
// harness's own, so that paced playback moves as under a real client.
//
// Input: a selector byte naming the layout the client signed on with, in
// which its moves carry their angles (see StartFormats.h), then datagrams one
// after the other, each a length byte and that many bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "base/BinaryFile.h"
#include "demo/Demo.h"
#include "base/MessageBuffer.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/QuietConsole.h"
#include "fuzz/StartFormats.h"
#include "live/FreeCamera.h"
#include "script/PathEvaluation.h"
#include "live/LiveEditor.h"
#include "net/ClientDatagram.h"
#include "script/CameraScript.h"
#include "support/ProcessState.h"
#include "support/SyntheticDemo.h"

namespace {

constexpr int SAMPLE_BLOCKS = 40;
constexpr int MAX_PASSES = 256;
constexpr double PASS_SECONDS = 1.0 / 72;

// The edit loop's steps without its socket: the frame is composed but not
// sent, and the datagram comes from the input instead of the client.
class SocketlessEditor : public LiveEditor {
public:
    using LiveEditor::LiveEditor;
    using LiveEditor::applyPass;
    using LiveEditor::camera;
    using LiveEditor::composeLiveFrame;
    using LiveEditor::playbackTime;
    using LiveEditor::startEditing;
};

bool finitePose(const FreeCamera& camera) {
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(camera.position[i]) || !std::isfinite(camera.angles[i])) return false;
    }
    return true;
}

bool inTimeOrder(const CameraScript& script) {
    float previous = -INFINITY;
    for (const CameraSegment& segment : script.segments) {
        if (!(previous <= segment.start.time && segment.start.time <= segment.end.time)) return false;
        previous = segment.end.time;
    }
    return true;
}

void checkFrame(SocketlessEditor& editor) {
    MessageBuffer frame(ClientLink::SEND_BUFFER_SIZE);
    editor.composeLiveFrame(frame);
    FUZZ_CHECK(!frame.overflowed());
    FUZZ_CHECK(frame.length <= ClientLink::SEND_BUFFER_SIZE);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietConsole::install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const ProtocolFormat clientFormat = start_formats::selected(data[0]);
    resetProcessState();
    const Bytes sample = sampleDemo(SAMPLE_BLOCKS).bytes();
    BinaryFile file;
    FUZZ_CHECK(file.openMemory(sample.data(), sample.size()));
    Demo demo;
    FUZZ_CHECK(demo.load(std::move(file)));
    CameraScript script;
    script.createFromDemo(demo);
    // A smooth path that zooms and looks at the player, so every frame and
    // pass also aims and zooms; the datagrams' console lines change it further.
    script.path = PathKind::SMOOTH;
    script.settings[script.segments.front().start.time].fov = 50;
    script.settings[script.segments.front().start.time].look = 1;

    double wallSeconds = 0;
    PathEvaluation evaluation(demo);
    SocketlessEditor editor(demo, script, evaluation, "", [&wallSeconds] { return wallSeconds; });
    editor.startEditing();
    size_t at = 1;
    for (int pass = 0; pass < MAX_PASSES && at < size; ++pass) {
        checkFrame(editor);
        const size_t length = std::min<size_t>(data[at], size - at - 1);
        ClientInput input;
        const ClientDatagram datagram =
            ClientDatagram::decode(data + at + 1, static_cast<int32_t>(length), input, clientFormat);
        at += 1 + length;
        if (datagram.disconnect) break;  // the edit loop ends there
        editor.applyPass(input, true);
        wallSeconds += PASS_SECONDS;
        FUZZ_CHECK(demo.cursor >= 0 && static_cast<size_t>(demo.cursor) < demo.blocks.size());
        FUZZ_CHECK(finitePose(editor.camera));
        FUZZ_CHECK(std::isfinite(editor.playbackTime));
        FUZZ_CHECK(inTimeOrder(script));
    }
    return 0;
}
