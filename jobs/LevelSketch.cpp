/*
 * Gathers what a drawing of each filmed level needs: floor plan, player track, camera track and
 * keys. One LevelSketcher walks the levels in demo order and films them through a single
 * CameraShots, so pose and zoom carry over from level to level. Within a level filmCamera has to
 * run before placeKeys, because a key's look target is found through the timed moments it returns.
 */
#include "jobs/LevelSketch.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "base/Console.h"
#include "demo/Demo.h"
#include "jobs/CameraBlocks.h"
#include "jobs/CameraShots.h"
#include "map/GameData.h"
#include "messages/MessageWriteState.h"
#include "script/CameraScript.h"
#include "script/FilmedLevels.h"
#include "script/PathEvaluation.h"

namespace {

// Farther than this from one block to the next, the player did not walk:
// the track is cut there.
constexpr double TRACK_JUMP = 256;

// Compares exactly: a key that ends one segment and starts the next counts as one only if time,
// position and angles are all identical.
bool sameKey(const CameraKey& a, const CameraKey& b) {
    return a.time == b.time && std::equal(a.position, a.position + 3, b.position) &&
           std::equal(a.angles, a.angles + 3, b.angles);
}

// A demo of several levels whose keys lie on none of them.
const char* const NOTHING_FILMED = "No level is filmed: no camera key lies on a level";

// Meant for one sketchAll call, since shots keeps its pose and a second run would begin with the
// last pose of the first.
class LevelSketcher {
public:
    LevelSketcher(const Demo& demo, const CameraScript& script, PathEvaluation& evaluation, GameData& game)
        : demo(demo),
          script(script),
          evaluation(evaluation),
          game(game),
          path(demo.levels, script),
          shots(script, path, evaluation, demo.cameraEntity) {}

    std::vector<LevelSketch> sketchAll() {
        std::vector<LevelSketch> sketches;
        for (int32_t level = 0; level < demo.levels.count(); ++level) {
            // Levels that aren't filmed leave no entry, so an index into the result is not a level
            // number.
            if (path.filmed(level)) sketches.push_back(sketch(level));
        }
        if (sketches.empty()) printLine(NOTHING_FILMED);
        return sketches;
    }

private:
    LevelSketch sketch(int32_t number) {
        const DemoLevel& level = demo.levels[number];
        LevelSketch sketch;
        sketch.map = level.map;
        sketch.title = level.title;
        sketch.timed = level.timed;
        sketch.firstTime = level.firstTime;
        sketch.lastTime = level.lastTime;
        drawPlan(sketch);
        trackPlayer(level, sketch);
        const std::vector<std::pair<float, int32_t>> moments = filmCamera(number, level, sketch);
        placeKeys(level, moments, sketch);
        return sketch;
    }

    void drawPlan(LevelSketch& sketch) {
        FloorPlan plan;
        std::string reason;
        // A missing plan doesn't end the sketch: the reason is kept in noPlan and printed, and the
        // tracks and keys are still gathered.
        if (game.floorPlanOf(sketch.map, plan, reason)) {
            sketch.plan = std::move(plan);
            return;
        }
        sketch.noPlan = "No map for " + sketch.map + ": " + reason;
        printLine(sketch.noPlan);
    }

    void trackPlayer(const DemoLevel& level, LevelSketch& sketch) const {
        std::vector<LevelSketch::Point> piece;
        for (int32_t block = level.playStart; block <= level.playEnd && block < level.endBlock; ++block) {
            double origin[3];
            // A block without a known place for the player is skipped but doesn't cut the track;
            // the next point is measured from the last known one.
            if (!evaluation.entities().originAt(PLAYER_ENTITY, block, origin)) continue;
            const LevelSketch::Point point{origin[0], origin[1]};
            // Measured in x and y only, so a long fall doesn't cut the track. A step of (300, 0)
            // exceeds 256 and starts a new piece, while (200, 100) is about 224 and stays in the
            // same one.
            if (!piece.empty() && std::hypot(point.x - piece.back().x, point.y - piece.back().y) > TRACK_JUMP) {
                sketch.playerTrack.push_back(std::move(piece));
                piece.clear();
            }
            piece.push_back(point);
        }
        if (!piece.empty()) sketch.playerTrack.push_back(std::move(piece));
    }

    // The camera's pose block by block, as the output writes it; the
    // moments filmed, as timeline time and block, for the keys to find theirs.
    std::vector<std::pair<float, int32_t>> filmCamera(int32_t number, const DemoLevel& level, LevelSketch& sketch) {
        std::vector<std::pair<float, int32_t>> moments;
        const CameraBlocks camera(demo, level);
        const int32_t lastBlock = static_cast<int32_t>(demo.blocks.size()) - 1;
        for (int32_t block = camera.begin; block < camera.end; ++block) {
            const DemoBlock& shown = demo.blocks[static_cast<size_t>(block)];
            // Called for the pose it leaves in shots; the returned message is dropped. Untimed
            // blocks are filmed too, and add a camera point but no moment.
            shots.film(shown, block, number, block == lastBlock);
            if (shown.timed()) moments.emplace_back(shown.time, block);
            // Until the path places the camera its pose is zeros, which would draw a false point
            // at the origin.
            if (shots.placed()) sketch.camera.push_back({shots.position()[0], shots.position()[1]});
        }
        return moments;
    }

    // A demo of one level is filmed whatever the keys' times, so every key is on it.
    void placeKeys(const DemoLevel& level, const std::vector<std::pair<float, int32_t>>& moments,
                   LevelSketch& sketch) const {
        std::vector<CameraKey> keys;
        for (const CameraSegment& segment : script.segments) {
            for (const CameraKey* key : {&segment.start, &segment.end}) {
                const bool onLevel = demo.levels.count() == 1 || level.holdsTime(key->time);
                const bool known =
                    std::any_of(keys.begin(), keys.end(), [key](const CameraKey& k) { return sameKey(k, *key); });
                if (onLevel && !known) keys.push_back(*key);
            }
        }
        // Stable, so keys of equal time stay in script order.
        std::stable_sort(keys.begin(), keys.end(),
                         [](const CameraKey& a, const CameraKey& b) { return a.time < b.time; });
        for (const CameraKey& key : keys) {
            LevelSketch::Key drawn{key.time, {}, {}, std::nullopt};
            std::copy(key.position, key.position + 3, drawn.position);
            std::copy(key.angles, key.angles + 3, drawn.angles);
            drawn.lookTarget = lookTarget(key.time, moments);
            sketch.keys.push_back(drawn);
        }
    }

    // Where the entity the key looks at stands in the block that shows the
    // key's moment: the last filmed one at or before it, else the first.
    std::optional<LevelSketch::Point> lookTarget(float time,
                                                 const std::vector<std::pair<float, int32_t>>& moments) const {
        const std::optional<int> entity = script.lookOf(time);
        if (!entity || moments.empty()) return std::nullopt;
        // Finds the first moment after the key's time, then steps back one; this needs moments in
        // ascending time. With moments at 1.0, 1.1 and 1.2, a key at 1.15 takes the block at 1.1,
        // and a key at 0.5 takes the first.
        auto after =
            std::upper_bound(moments.begin(), moments.end(), time,
                             [](float t, const std::pair<float, int32_t>& moment) { return t < moment.first; });
        const int32_t block = after == moments.begin() ? moments.front().second : std::prev(after)->second;
        double origin[3];
        if (!evaluation.entities().originAt(*entity, block, origin)) return std::nullopt;
        return LevelSketch::Point{origin[0], origin[1]};
    }

    const Demo& demo;
    const CameraScript& script;
    PathEvaluation& evaluation;
    GameData& game;
    // Declared before shots, whose constructor takes a reference to it.
    const FilmedLevels path;
    CameraShots shots;
};

}  // namespace

std::vector<LevelSketch> sketchFilmedLevels(const Demo& demo, const CameraScript& script, PathEvaluation& evaluation,
                                            GameData& game) {
    return LevelSketcher(demo, script, evaluation, game).sketchAll();
}
