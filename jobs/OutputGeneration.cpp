#include "jobs/OutputGeneration.h"

#include "demo/Demo.h"
#include "demo/DemoWriter.h"
#include "jobs/CameraBlocks.h"
#include "jobs/CameraShots.h"
#include "jobs/FilmPacing.h"
#include "jobs/FilmTimes.h"
#include "messages/EmptyMessage.h"
#include "messages/MessageWriteState.h"
#include "script/CameraScript.h"
#include "script/FilmClock.h"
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

// The film's clock starts at the demo's first moment.
float firstMomentOf(const DemoLevels& levels) {
    for (const DemoLevel& level : levels) {
        if (level.timed) return level.firstTime;
    }
    return 0;
}

// What a block shows: the camera on a filmed level, its sign-on included,
// up to its release at the intermission, clean when the script asks for it;
// elsewhere the recording player's eyes.
BlockView viewOf(bool showsCamera, bool clean) {
    if (!showsCamera) return BlockView::PLAYER;
    return clean ? BlockView::CLEAN_CAMERA : BlockView::CAMERA;
}

// The camera's pose and zoom carry over from block to block and from level
// to level, and so does the film's clock.
class OutputWriter {
public:
    OutputWriter(const Demo& demo, const CameraScript& script, PathEvaluation& evaluation, const std::string& path)
        : demo(demo),
          path(demo.levels, script),
          file(path),
          writing(demo.liveWriting()),
          shots(script, this->path, evaluation, demo.cameraEntity),
          film(script, firstMomentOf(demo.levels)),
          filmTimes(film),
          pacing(demo, film),
          clean(script.clean) {
        writing.clock = &filmTimes;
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
        filmTimes.enterLevel(level.offset, level.firstTime);
        pacing.enterLevel(number);
        for (int32_t i = level.firstBlock; i < camera.levelEnd; ++i) {
            const DemoBlock& block = demo.blocks[static_cast<size_t>(i)];
            const bool playing = i >= camera.begin;
            const bool following = filmed && camera.holds(i);
            writing.blockView = viewOf(filmed && i < camera.end, clean);  // its sign-on included
            if (playing && pacing.merges(i)) continue;
            if (playing && !pacing.writeInBetweens(i, file, writing, shots)) return false;
            const bool written = following ? writeFilmed(block, i, number) : writePlain(block);
            if (!written) return false;
            if (playing) pacing.wrote(i, following);
        }
        return true;
    }

    // The first block no longer filmed gives the zoom back. A block that a
    // clean camera left without messages (a sign-on block that only
    // printed) keeps a no-op, as a demo's block cannot be empty.
    bool writePlain(const DemoBlock& block) {
        const std::unique_ptr<ServerMessage> release = shots.release();
        block.encodeReplacing(bytes, writing, release.get(), pacing.merged());
        if (bytes.length == 0 && writing.blockView == BlockView::CLEAN_CAMERA) bytes.writeByte(NoOpMessage::OPCODE_BYTE);
        return file.writeBlock(bytes, block.viewAngles);
    }

    // Outside every segment the camera keeps the previous block's pose.
    bool writeFilmed(const DemoBlock& block, int32_t index, int32_t level) {
        const CameraShot shot = shots.film(block, index, level, index + 1 == static_cast<int32_t>(demo.blocks.size()));
        block.encodeReplacing(bytes, writing, &shot, pacing.merged());
        return file.writeBlock(bytes, shots.angles());
    }

    const Demo& demo;
    const FilmedLevels path;
    DemoWriter file;
    MessageWriteState writing;
    MessageBuffer bytes{0};  // reused for every block
    CameraShots shots;
    const FilmClock film;
    FilmTimes filmTimes;
    FilmPacing pacing;
    const bool clean;
};

}  // namespace

bool writeOutputDemo(const Demo& demo, const CameraScript& script, PathEvaluation& evaluation, const std::string& path) {
    return OutputWriter(demo, script, evaluation, path).write();
}
