#include "jobs/OutputGeneration.h"


#include "demo/Demo.h"
#include "demo/DemoWriter.h"
#include "jobs/CameraBlocks.h"
#include "jobs/CameraShots.h"
#include "messages/EmptyMessage.h"
#include "messages/MessageWriteState.h"
#include "script/CameraScript.h"
#include "script/FilmedLevels.h"

namespace {

// The views a level's messages name: a filmed level's sign-on turns the
// view to the camera; its recorded set-views name the player once the level
// reaches its intermission, where the camera is released. A level that is
// not filmed is seen through the player's eyes from its sign-on on; the
// camera's baseline stays in its sign-on all the same.
void setLevelViews(MessageWriteState& writing, const CameraBlocks& camera, bool filmed) {
    writing.signOnView = filmed ? writing.cameraEntity : PLAYER_ENTITY;
    writing.recordedView = filmed && !camera.endsAtIntermission() ? writing.cameraEntity : PLAYER_ENTITY;
}

// What a block shows: the camera on a filmed level, its sign-on included,
// up to its release at the intermission, clean when the script asks for it;
// elsewhere the recording player's eyes.
BlockView viewOf(bool showsCamera, bool clean) {
    if (!showsCamera) return BlockView::PLAYER;
    return clean ? BlockView::CLEAN_CAMERA : BlockView::CAMERA;
}

// The camera's pose and zoom carry over from block to block and from level
// to level.
class OutputWriter {
public:
    OutputWriter(const Demo& demo, const CameraScript& script, PathEvaluation& evaluation, const std::string& path)
        : demo(demo),
          path(demo.levels, script),
          file(path),
          writing(demo.liveWriting()),
          shots(script, this->path, evaluation, demo.cameraEntity),
          clean(script.clean) {
        writing.writeRecordedTime = true;
    }

    bool write() {
        if (!file.isOpen()) return false;
        for (int32_t level = 0; level < demo.levels.count(); ++level) {
            if (!writeLevel(level)) return false;
        }
        return file.commit();
    }

private:
    bool writeLevel(int32_t number) {
        const DemoLevel& level = demo.levels[number];
        const bool filmed = path.filmed(number);
        const CameraBlocks camera(demo, level);
        setLevelViews(writing, camera, filmed);
        for (int32_t i = level.firstBlock; i < camera.levelEnd; ++i) {
            const DemoBlock& block = demo.blocks[static_cast<size_t>(i)];
            const bool showsCamera = filmed && i < camera.end;  // its sign-on included
            writing.blockView = viewOf(showsCamera, clean);
            const bool written = filmed && camera.holds(i) ? writeFilmed(block, i, number) : writePlain(block);
            if (!written) return false;
        }
        return true;
    }

    // The first block no longer filmed gives the zoom back. A block that a
    // clean camera left without messages (a sign-on block that only
    // printed) keeps a no-op, as a demo's block cannot be empty.
    bool writePlain(const DemoBlock& block) {
        const std::unique_ptr<ServerMessage> release = shots.release();
        block.encodeReplacing(bytes, writing, release.get());
        if (bytes.length == 0 && writing.blockView == BlockView::CLEAN_CAMERA) bytes.writeByte(NoOpMessage::OPCODE_BYTE);
        return file.writeBlock(bytes, block.viewAngles);
    }

    // Outside every segment the camera keeps the previous block's pose.
    bool writeFilmed(const DemoBlock& block, int32_t index, int32_t level) {
        const CameraShot shot = shots.film(block, index, level, index + 1 == static_cast<int32_t>(demo.blocks.size()));
        block.encodeReplacing(bytes, writing, &shot);
        return file.writeBlock(bytes, shots.angles());
    }

    const Demo& demo;
    const FilmedLevels path;
    DemoWriter file;
    MessageWriteState writing;
    MessageBuffer bytes{0};  // reused for every block
    CameraShots shots;
    const bool clean;
};

}  // namespace

bool writeOutputDemo(const Demo& demo, const CameraScript& script, PathEvaluation& evaluation, const std::string& path) {
    return OutputWriter(demo, script, evaluation, path).write();
}
