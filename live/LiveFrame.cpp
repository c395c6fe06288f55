// The live frame: the demo's current block seen from the camera, with the
// client's view turned to the camera while it follows the script, and the
// status line.
#include "demo/Demo.h"
#include "base/MessageBuffer.h"
#include "live/LiveEditor.h"
#include "live/StatusText.h"
#include "messages/CenterPrintMessage.h"
#include "messages/EntityUpdateMessage.h"
#include "messages/MessageWriteState.h"
#include "messages/SetAngleMessage.h"
#include "messages/TextMessage.h"
#include "messages/WholeMessage.h"
#include "script/CameraScript.h"

namespace {

int32_t room(const MessageBuffer& writer) { return writer.capacity - writer.cursor; }

}  // namespace

std::string LiveEditor::playedLevelName() const {
    return demo.levels.count() > 1 ? demo.levels[demo.levels.levelOfBlock(demo.cursor)].map : "";
}

void LiveEditor::sendLiveFrame() {
    MessageBuffer writer(SEND_BUFFER_SIZE);
    composeLiveFrame(writer);
    sendDatagram(writer);
}

// A block too large for the frame is left out rather than cut, since the
// client cannot read a cut message; after it the optional parts go first:
// the status line, then the view angles. The camera update always fits.
// Console answers go before the camera's messages, leaving room for them,
// and the overlay only into a frame that holds every waiting answer.
void LiveEditor::composeLiveFrame(MessageBuffer& writer) {
    beginDatagram(writer, FLAG_UNRELIABLE);
    const DemoBlock& block = demo.currentBlock();
    // Along the script the client sees the camera as the output will show it.
    MessageWriteState shown = writing;
    shown.blockView = followScript && script.clean ? BlockView::CLEAN_CAMERA : BlockView::CAMERA;
    MessageBuffer encoded = block.encoded(shown);
    const EntityUpdateMessage cameraUpdate(writing.cameraEntity, camera.position, camera.angles, block.protocol);
    const int32_t cameraLength = writtenAlone(cameraUpdate, writing).length;
    if (encoded.length + cameraLength <= room(writer)) encoded.copyTo(writer, -1);
    // The status line, the view angles and the zoom stay far below this.
    const int32_t cameraParts = cameraLength + 2 * ADDED_MESSAGE_CAPACITY;
    writeConsoleAnswers(writer, cameraParts);
    if (consoleAnswers.empty()) writeOverlay(writer, cameraParts);
    appendWhole(writer, cameraUpdate, writing);
    if (followScript) {
        appendWhole(writer, SetAngleMessage(camera.angles[0], camera.angles[1], camera.angles[2], block.protocol),
                    writing);
    }
    // A block without a time shows the moment playback stands at.
    const float shownTime = block.timed() ? block.time : playbackTime;
    appendWhole(writer,
                CenterPrintMessage(statusText(script, playbackTime, followScript, shownTime, playedLevelName())),
                writing);
    const std::string zoom = zoomCommand();
    if (!zoom.empty()) appendWhole(writer, StuffTextMessage(zoom), writing);
}

void LiveEditor::writeOverlay(MessageBuffer& writer, int32_t keepFree) {
    PathOverlay::Moment moment;
    moment.level = demo.levels.levelOfBlock(demo.cursor);
    moment.block = demo.cursor;
    moment.time = playbackTime;
    moment.camera = camera.position;
    moment.format = demo.currentBlock().protocol;
    moment.wallSeconds = wallClock();
    overlay.write(writer, keepFree, moment, writing);
}
