/*
 * Draws the camera keys, their view lines and the filmed curve for a live client, as extra entity
 * updates, lightning beams and particles. The entry point, write, gathers the keys of the level
 * played, sends the markers in every frame and, once per refresh interval, the beams and then the
 * dots. All three share one writer, so what goes first has first claim on its free bytes. Beams
 * and dots are collected with their distance from the camera, sorted by it and cut to fixed
 * limits. Sampling the curve borrows the run's path evaluation, whose state is saved before and
 * put back after.
 */
#include "live/PathOverlay.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/MessageBuffer.h"
#include "demo/Demo.h"
#include "messages/EntityUpdateMessage.h"
#include "messages/ParticleMessage.h"
#include "messages/TempEntityMessage.h"
#include "messages/WholeMessage.h"
#include "script/CameraScript.h"
#include "script/FilmedLevels.h"
#include "script/PathEvaluation.h"

namespace {

constexpr double DEGREES_TO_RADIANS = 3.14159265358979323846 / 180;
// Evaluations of the path for one refresh, whatever its length.
constexpr int EVALUATION_LIMIT = 4096;
// Halvings of a step that came out too long for the spacing wanted.
constexpr int STEP_HALVINGS = 6;
// The shortest step in time, as a share of the segment.
constexpr double SHORTEST_STEP_SHARE = 1.0 / 4096;

// Works in double, so two finite points give a finite distance: even the squares of the largest
// float coordinates fit.
double distanceBetween(const float a[3], const float b[3]) {
    const double x = static_cast<double>(a[0]) - b[0], y = static_cast<double>(a[1]) - b[1],
                 z = static_cast<double>(a[2]) - b[2];
    return std::sqrt(x * x + y * y + z * z);
}

// At 240 units from the camera dots stand 10 units apart; nearer than 96 units the lower bound of
// 4 holds, beyond 12288 the upper bound of 512.
double spacingAt(double distance) {
    return std::clamp(distance * PathOverlay::SPACING_PER_DISTANCE, PathOverlay::NEAREST_SPACING,
                      PathOverlay::FARTHEST_SPACING);
}

// The point length units along the view of angles (pitch down positive).
void alongView(const CameraKey& key, double length, float end[3]) {
    // Roll does not move the end point, so angles[2] is not read. With pitch 90 and length 40 the
    // end lies 40 units straight below the key, hence the minus sign for z.
    const double pitch = key.angles[0] * DEGREES_TO_RADIANS, yaw = key.angles[1] * DEGREES_TO_RADIANS;
    end[0] = static_cast<float>(key.position[0] + length * std::cos(pitch) * std::cos(yaw));
    end[1] = static_cast<float>(key.position[1] + length * std::cos(pitch) * std::sin(yaw));
    end[2] = static_cast<float>(key.position[2] - length * std::sin(pitch));
}

bool finitePoint(const float point[3]) {
    return std::isfinite(point[0]) && std::isfinite(point[1]) && std::isfinite(point[2]);
}

template <typename Item>
void nearestFirst(std::vector<Item>& items) {
    // Stable, so items at equal distance keep the order they were added in. The distances must not
    // be NaN, which would leave the comparison without a valid order.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.distance < b.distance; });
}

// Markers take the numbers from overlayEntity to overlayEntity + 63, beams the 16 after them, 80
// in all.
static_assert(PathOverlay::MARKER_COUNT + PathOverlay::BEAM_COUNT <= OVERLAY_ENTITY_COUNT,
              "the overlay draws with the numbers the demo leaves it");

}  // namespace

PathOverlay::PathOverlay(const Demo& demo, const CameraScript& script, PathEvaluation& evaluation)
    : demo(demo), script(script), evaluation(evaluation) {}

void PathOverlay::write(MessageBuffer& writer, int32_t keepFree, const Moment& moment,
                        const MessageWriteState& writing) {
    if (shown == Shown::OFF || demo.overlayEntity == 0 || moment.camera == nullptr) return;
    const std::vector<CameraKey> keys = levelKeys(moment.level);
    writeMarkers(writer, keepFree, moment, keys, writing);
    if (moment.wallSeconds < nextRefresh) return;
    // Set before anything is written: a refresh that runs out of room is not tried again in the
    // next frame but waits its full interval.
    nextRefresh = moment.wallSeconds + REFRESH_SECONDS;
    writeBeams(writer, keepFree, moment, keys, writing);
    if (shown == Shown::ALL) writeDots(writer, keepFree, moment, writing);
}

bool PathOverlay::onLevel(int32_t level, float t) const {
    // With a single level there is nothing to tell apart, so every time counts, even one that the
    // level does not hold.
    if (demo.levels.count() <= 1) return true;
    return level >= 0 && level < demo.levels.count() && demo.levels[level].holdsTime(t);
}

std::vector<CameraKey> PathOverlay::levelKeys(int32_t level) const {
    std::vector<CameraKey> keys = script.keysInPathOrder();
    // Keys without a finite position go here, before their distance could reach a sort as NaN.
    keys.erase(std::remove_if(keys.begin(), keys.end(),
                              [&](const CameraKey& key) { return !onLevel(level, key.time) || !finitePoint(key.position); }),
               keys.end());
    return keys;
}

int32_t PathOverlay::markerModel(const ProtocolFormat& format) const {
    // Positions count from 1: after 100 names of the demo's own the marker is 101. That leaves 0
    // free to mean that there is none, in which case the markers are left out while beams and dots
    // are still drawn.
    const int32_t position = static_cast<int32_t>(demo.models.modelNames().size()) + 1;
    return position <= format.modelLimit() ? position : 0;
}

// The key played glows and sheds a field of particles. With more keys than
// markers the nearest have them, numbered by nearness.
void PathOverlay::writeMarkers(MessageBuffer& writer, int32_t keepFree, const Moment& moment,
                               const std::vector<CameraKey>& keys, const MessageWriteState& writing) const {
    const int32_t model = markerModel(moment.format);
    if (model == 0) return;
    struct Marker {
        // Points into the caller's keys, which must stay unchanged while the markers are in use.
        const CameraKey* key;
        double distance;
    };
    std::vector<Marker> markers;
    for (const CameraKey& key : keys) markers.push_back({&key, distanceBetween(key.position, moment.camera)});
    // Up to 64 keys are numbered in path order, so a key keeps its entity number while the camera
    // moves. Only beyond that does nearness decide the numbers.
    if (static_cast<int>(markers.size()) > MARKER_COUNT) nearestFirst(markers);
    markers.resize(std::min<size_t>(markers.size(), MARKER_COUNT));
    for (size_t i = 0; i < markers.size(); ++i) {
        const CameraKey& key = *markers[i].key;
        // The times are compared exactly: a key lights up only while playback stands on its very
        // time, not when it passes close by.
        const uint8_t effects = key.time == moment.time
                                    ? EntityUpdateMessage::EFFECT_BRIGHT_FIELD | EntityUpdateMessage::EFFECT_DIM_LIGHT
                                    : 0;
        const EntityUpdateMessage marker(demo.overlayEntity + static_cast<int>(i), model, effects, key.position,
                                         key.angles, moment.format);
        if (!appendWhole(writer, marker, writing, keepFree)) return;
    }
}

// A short beam along each key's view; from a key that looks at an entity, a
// beam to where the entity stands in the block played. The beams of the key
// played come first, then the nearest.
void PathOverlay::writeBeams(MessageBuffer& writer, int32_t keepFree, const Moment& moment,
                             const std::vector<CameraKey>& keys, const MessageWriteState& writing) const {
    std::vector<Beam> beams;
    for (const CameraKey& key : keys) {
        // Distance 0 puts the key played at the front. Both beams of a key carry the same
        // distance, and the stable sort keeps the view beam ahead of the aim beam.
        const double distance = key.time == moment.time ? 0 : distanceBetween(key.position, moment.camera);
        Beam view{TempEntityMessage::LIGHTNING_1, {key.position[0], key.position[1], key.position[2]}, {}, distance};
        alongView(key, VIEW_BEAM_LENGTH, view.end);
        if (finitePoint(view.end)) beams.push_back(view);
        const std::optional<int> look = shown == Shown::ALL ? script.lookOf(key.time) : std::nullopt;
        double target[3];
        // Without an entity to look at, or without an origin for it in this block, the key keeps
        // just its view beam.
        if (!look || !evaluation.originOf(*look, moment.block, target)) continue;
        Beam aim{TempEntityMessage::LIGHTNING_3, {key.position[0], key.position[1], key.position[2]},
                 {static_cast<float>(target[0]), static_cast<float>(target[1]), static_cast<float>(target[2])},
                 distance};
        beams.push_back(aim);
    }
    nearestFirst(beams);
    double lengthLeft = BEAM_LENGTH_LIMIT;
    int entity = demo.overlayEntity + MARKER_COUNT;
    for (const Beam& beam : beams) {
        if (entity >= demo.overlayEntity + MARKER_COUNT + BEAM_COUNT) return;
        const double length = distanceBetween(beam.start, beam.end);
        // A beam too long for what is left is passed over, not the end of the list: with 500 units
        // left, one of 800 is skipped and a later one of 40 still goes out.
        if (length > lengthLeft) continue;
        if (!appendWhole(writer, TempEntityMessage(beam.lightning, entity, beam.start, beam.end, moment.format),
                         writing, keepFree)) {
            return;
        }
        lengthLeft -= length;
        // Each beam needs an entity number of its own, because a client replaces the beam it
        // already holds for the same entity. Skipped beams use up no number.
        ++entity;
    }
}

void PathOverlay::writeDots(MessageBuffer& writer, int32_t keepFree, const Moment& moment,
                            const MessageWriteState& writing) {
    std::vector<Dot> dots = pathDots(moment);
    nearestFirst(dots);
    dots.resize(std::min<size_t>(dots.size(), POINT_COUNT));
    for (const Dot& dot : dots) {
        const ParticleMessage particles(dot.position, PARTICLES_PER_DOT, dot.played ? PLAYED_SEGMENT_COLOUR : PATH_COLOUR,
                                        moment.format);
        if (!appendWhole(writer, particles, writing, keepFree)) return;
    }
}

// The path is sampled with the run's own evaluation, as the output films it;
// the state that evaluation hands on is put back, so the output's path stays
// what it would have been.
std::vector<PathOverlay::Dot> PathOverlay::pathDots(const Moment& moment) {
    const CameraPathState kept = evaluation.state;
    const FilmedLevels filmed(demo.levels, script);
    const auto played = script.segmentAt(moment.time);
    std::vector<Dot> dots;
    // One allowance for all segments together, spent in path order. Once it is gone, the segments
    // that follow add no dots.
    int evaluationsLeft = EVALUATION_LIMIT;
    for (auto segment = script.segments.begin(); segment != script.segments.end(); ++segment) {
        // Both ends must lie on the level, so a segment that crosses a level change is not drawn.
        if (!onLevel(moment.level, segment->start.time) || !onLevel(moment.level, segment->end.time)) continue;
        // Written as a negation so that NaN times are dropped too. sampleSegment divides by the
        // duration, which must be above zero.
        if (!(segment->end.time > segment->start.time)) continue;
        sampleSegment(filmed, segment->start.time, segment->end.time, segment == played, moment, dots,
                      evaluationsLeft);
    }
    evaluation.state = kept;
    return dots;
}

// Steps along the segment so that the dots stand about spacingAt apart: the
// step in time follows the speed the last step found, and a step that came
// out more than twice too long is halved.
void PathOverlay::sampleSegment(const FilmedLevels& filmed, float start, float end, bool played, const Moment& moment,
                                std::vector<Dot>& dots, int& evaluationsLeft) {
    const auto poseAt = [&](double t, float position[3]) {
        float angles[3] = {0, 0, 0};
        filmed.evaluate(evaluation, moment.level, static_cast<float>(t), moment.block, position, angles);
        --evaluationsLeft;
    };
    const double duration = static_cast<double>(end) - start;
    const double shortest = duration * SHORTEST_STEP_SHARE;
    Dot dot{};
    poseAt(start, dot.position);
    float last[3];
    poseAt(end, last);
    // The first guess is the straight distance between the ends over the duration. The floor keeps
    // it above zero where the path ends where it began.
    double speed = std::max(distanceBetween(dot.position, last) / duration, 1e-6);
    for (double t = start; t < end && evaluationsLeft > 0;) {
        dot.distance = distanceBetween(dot.position, moment.camera);
        dot.played = played;
        // The dot goes in at the start of its step, so the segment's end gets none here; a segment
        // that follows on begins with it.
        if (finitePoint(dot.position)) dots.push_back(dot);
        const double spacing = spacingAt(dot.distance);
        double step = std::clamp(spacing / speed, shortest, end - t);
        Dot next = dot;
        for (int halving = 0;; ++halving) {
            poseAt(t + step, next.position);
            const double moved = distanceBetween(dot.position, next.position);
            // With a spacing of 10, a move of 20 stands and one of 25 halves the step. Six
            // halvings bring it down to 1/64, so a dot costs at most seven evaluations. A NaN
            // distance fails the first test and ends through one of the other limits.
            if (moved <= 2 * spacing || halving == STEP_HALVINGS || step <= shortest || evaluationsLeft <= 0) {
                // Where the path stands still the old speed is kept, since a speed of zero would
                // make the next step infinite.
                if (moved > 0) speed = moved / step;
                break;
            }
            step = std::max(step / 2, shortest);
        }
        t += step;
        dot = next;
    }
}
