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
#include "script/CameraScript.h"

namespace {

// Room for any one of the messages added after the block; the status line,
// the longest, stays far below it.
constexpr int32_t PART_CAPACITY = 256;

MessageBuffer written(const ServerMessage& message, const MessageWriteState& writing) {
    MessageBuffer part(PART_CAPACITY);
    message.write(part, writing);
    return part;
}

int32_t room(const MessageBuffer& writer) { return writer.capacity - writer.cursor; }

// Only whole messages go into the frame, never a cut one.
void appendWhole(MessageBuffer& writer, MessageBuffer part) {
    if (part.overflowed() || part.length > room(writer)) return;
    part.cursor = 0;
    part.copyTo(writer, -1);
}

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
// Console answers go before the camera's messages, leaving room for them.
void LiveEditor::composeLiveFrame(MessageBuffer& writer) {
    beginDatagram(writer, FLAG_UNRELIABLE);
    const DemoBlock& block = demo.currentBlock();
    // Along the script the client sees the camera as the output will show it.
    MessageWriteState shown = writing;
    shown.blockView = followScript && script.clean ? BlockView::CLEAN_CAMERA : BlockView::CAMERA;
    MessageBuffer encoded = block.encoded(shown);
    const MessageBuffer cameraUpdate =
        written(EntityUpdateMessage(writing.cameraEntity, camera.position, camera.angles, block.protocol), writing);
    if (encoded.length + cameraUpdate.length <= room(writer)) encoded.copyTo(writer, -1);
    writeConsoleAnswers(writer, cameraUpdate.length + 2 * PART_CAPACITY);
    appendWhole(writer, cameraUpdate);
    if (followScript) {
        appendWhole(writer,
                    written(SetAngleMessage(camera.angles[0], camera.angles[1], camera.angles[2], block.protocol), writing));
    }
    // A block without a time shows the moment playback stands at.
    const float shownTime = block.timed() ? block.time : playbackTime;
    appendWhole(writer, written(CenterPrintMessage(statusText(script, playbackTime, followScript, shownTime,
                                                              playedLevelName())),
                                writing));
    const std::string zoom = zoomCommand();
    if (!zoom.empty()) appendWhole(writer, written(StuffTextMessage(zoom), writing));
}
