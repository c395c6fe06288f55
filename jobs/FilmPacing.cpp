#include "jobs/FilmPacing.h"

#include <cmath>
#include <optional>

#include "demo/Demo.h"
#include "demo/DemoWriter.h"
#include "jobs/CameraShots.h"
#include "jobs/InBetweenBlock.h"
#include "messages/ClientDataMessage.h"
#include "messages/MessageVisitor.h"
#include "messages/TimeMessage.h"
#include "script/FilmClock.h"
#include "script/PathEvaluation.h"
#include "script/PathValues.h"

namespace {

// Film a stretch must run longer than as recorded to count as slower: the
// rounding of a stretch at speed 1 stays below it.
constexpr double SLOWER_BY = 1e-6;
// A gap longer than LONGEST_GAP by less than this share of it is taken for
// one as long: the rounding of float times, never seen on a client.
constexpr double GAP_ROUNDING = 1e-3;
// An in-between block's messages are a little larger than its earlier
// block's: the fields its updates gain.
constexpr int32_t IN_BETWEEN_ROOM = 1024;

// Takes in the messages of a merged block that happen once: all but its
// time, its player state and its entities, which the next block gives anew.
class OnceReader : public MessageVisitor {
public:
    explicit OnceReader(MergedMessages& merged) : merged(merged) {}
    void visit(const ServerMessage& message) override {
        const uint8_t opcode = message.opcode();
        if (opcode == TimeMessage::OPCODE_BYTE || opcode == ClientDataMessage::OPCODE_BYTE) return;
        merged.messages.push_back(message.clone());
    }
    void visitUpdate(const EntityUpdateMessage&) override {}

private:
    MergedMessages& merged;
};

}  // namespace

FilmPacing::FilmPacing(const Demo& demo, const FilmClock& film) : demo(demo), film(film) {}

void FilmPacing::enterLevel(int32_t number) {
    level = number;
    earlier = -1;
    mergedMessages.messages.clear();
    // Only a film that is not at speed 1 everywhere needs the baselines.
    if (!film.uniform()) baselines = EntityBaselines(demo, demo.levels[number]);
}

// A moment of the game: timed, and no level or sign-on stage begins there.
bool FilmPacing::isMoment(int32_t index) const {
    const DemoBlock& block = demo.blocks[static_cast<size_t>(index)];
    return block.timed() && !block.holdsServerInfo && !block.holdsSignOnNumber;
}

bool FilmPacing::merges(int32_t index) {
    // The intermission begins where it was recorded.
    if (film.uniform() || earlier < 0 || !isMoment(index) || demo.blocks[static_cast<size_t>(index)].intermission) {
        return false;
    }
    // Only into a moment of the same level, which shows it on.
    const int32_t next = index + 1;
    if (next >= demo.levels[level].endBlock || next >= static_cast<int32_t>(demo.blocks.size()) || !isMoment(next)) {
        return false;
    }
    // Faster than recorded: less film than timeline since the block written last.
    const float time = demo.blocks[static_cast<size_t>(index)].time;
    const double filmGap = film.filmAt(time) - lastFilm;
    if (!(filmGap < SHORTEST_GAP) || !(filmGap < time - lastTime)) return false;
    // Nor where the next block lies so far on that in-between blocks would
    // come before it: they would show the game without this block's moment.
    if (!(film.filmAt(demo.blocks[static_cast<size_t>(next)].time) - lastFilm <= LONGEST_GAP)) return false;
    OnceReader reader(mergedMessages);
    demo.blocks[static_cast<size_t>(index)].visitMessages(reader, &demo.models);
    return true;
}

bool FilmPacing::writeInBetweens(int32_t index, DemoWriter& file, const MessageWriteState& writing,
                                 CameraShots& shots) {
    if (film.uniform() || earlier < 0 || !isMoment(index)) return true;
    const DemoBlock& from = demo.blocks[static_cast<size_t>(earlier)];
    const DemoBlock& to = demo.blocks[static_cast<size_t>(index)];
    const double span = static_cast<double>(to.time) - from.time;
    const double fromFilm = film.filmAt(from.time);
    const double gap = film.filmAt(to.time) - fromFilm;
    if (!(span > 0) || !(gap > LONGEST_GAP) || !(gap > span + SLOWER_BY)) return true;
    const int count = static_cast<int>(std::ceil(gap / LONGEST_GAP - GAP_ROUNDING)) - 1;
    const InBetweenBlock between(from, to, baselines, &demo.models);
    const float offset = demo.levels[level].offset;
    for (int k = 1; k <= count; ++k) {
        const double t = film.timelineAt(fromFilm + gap * k / (count + 1), from.time, to.time);
        const double share = (t - from.time) / span;
        float angles[3];
        std::optional<CameraShot> shot;
        if (earlierFilmed) {
            shot = shots.filmAt(static_cast<float>(t), from.protocol, ShownMoment(earlier, index, share), level);
            for (int axis = 0; axis < 3; ++axis) angles[axis] = shots.angles()[axis];
        } else {
            for (int axis = 0; axis < 3; ++axis) {
                angles[axis] = static_cast<float>(blendAngle(from.viewAngles[axis], to.viewAngles[axis], share));
            }
        }
        bytes.clear();
        for (int32_t room = from.length() * 2 + IN_BETWEEN_ROOM;; room *= 2) {
            bytes.reserve(room);
            between.encodeInto(bytes, writing, static_cast<float>(t - offset), share, shot ? &*shot : nullptr);
            if (!bytes.overflowed()) break;
            bytes.clear();
        }
        if (!file.writeBlock(bytes, angles)) return false;
        lastFilm = film.filmAt(t);
        lastTime = t;
    }
    return true;
}

void FilmPacing::wrote(int32_t index, bool filmed) {
    mergedMessages.messages.clear();
    if (!isMoment(index)) return;
    earlier = index;
    earlierFilmed = filmed;
    lastTime = demo.blocks[static_cast<size_t>(index)].time;
    lastFilm = film.filmAt(lastTime);
}
