#pragma once

#include <cstdint>
#include <vector>

#include "messages/ProtocolFormat.h"
#include "script/CameraKey.h"

class CameraScript;
class Demo;
class MessageBuffer;
class PathEvaluation;
class ServerMessage;
struct MessageWriteState;

// What a live client sees in the world besides the demo while it edits: each
// key of the level played as a marker with a short beam along its view, the
// camera's path between the keys as a dotted line of particles (the curve the
// output films, dots closer together near the camera), the key and the
// segment played marked apart, and a beam from each key that looks at an
// entity to where that entity stands. It uses only messages both clients read
// in every protocol: updates of entity numbers the demo leaves free, with a
// model the live sign-on lists after the demo's own; lightning beams, never
// of the camera's entity; particles. It is never part of an output, and it
// leaves the demo's own messages as they are.
class PathOverlay {
public:
    enum class Shown { ALL, KEYS, OFF };  // KEYS: the markers and their view beams

    // A sprite every Quake's data holds, drawn facing the viewer.
    static constexpr char MARKER_MODEL[] = "progs/s_light.spr";
    // Entities: markers first, then beams; OVERLAY_ENTITY_COUNT in all.
    static constexpr int MARKER_COUNT = 64;
    // quakespasm draws 32 beams at once, the demo's own among them.
    static constexpr int BEAM_COUNT = 16;
    // Each 30 units of beam take one of quakespasm's 256 temporary entities.
    static constexpr double BEAM_LENGTH_LIMIT = 2400;
    static constexpr double VIEW_BEAM_LENGTH = 40;
    static constexpr int POINT_COUNT = 320;
    // Beams last 0.2 s, particles up to 0.4 s: drawn anew this often, they stay.
    static constexpr double REFRESH_SECONDS = 0.1;
    // Dots along the path stand this share of their distance from the camera
    // apart, within these bounds (world units).
    static constexpr double SPACING_PER_DISTANCE = 1.0 / 24;
    static constexpr double NEAREST_SPACING = 4;
    static constexpr double FARTHEST_SPACING = 512;
    static constexpr uint8_t PATH_COLOUR = 208;
    static constexpr uint8_t PLAYED_SEGMENT_COLOUR = 192;
    static constexpr uint8_t PARTICLES_PER_DOT = 2;

    // The moment a frame shows: the level and block played, the playback
    // time, where the camera stands, the level's protocol and the wall clock.
    struct Moment {
        int32_t level = 0;
        int32_t block = 0;
        float time = 0;
        const float* camera = nullptr;
        ProtocolFormat format;
        double wallSeconds = 0;
    };

    PathOverlay(const Demo& demo, const CameraScript& script, PathEvaluation& evaluation);

    // Appends the overlay for a frame, whole messages only, while keepFree
    // bytes of the writer stay free: the markers in every frame (a client
    // hides an entity that a frame with a time leaves out), the path and the
    // beams when REFRESH_SECONDS have passed. What does not fit is left out,
    // the farthest from the camera first.
    void write(MessageBuffer& writer, int32_t keepFree, const Moment& moment, const MessageWriteState& writing);
    // The next frame draws the path and beams anew, as after a change.
    void refreshNow() { nextRefresh = 0; }

    Shown shown = Shown::ALL;

private:
    struct Dot {
        float position[3];
        double distance;
        bool played;
    };
    struct Beam {
        uint8_t lightning;
        float start[3];
        float end[3];
        double distance;
    };

    // The keys on the level played (every key in a demo of one level).
    std::vector<CameraKey> levelKeys(int32_t level) const;
    bool onLevel(int32_t level, float t) const;
    void writeMarkers(MessageBuffer& writer, int32_t keepFree, const Moment& moment,
                      const std::vector<CameraKey>& keys, const MessageWriteState& writing) const;
    void writeBeams(MessageBuffer& writer, int32_t keepFree, const Moment& moment,
                    const std::vector<CameraKey>& keys, const MessageWriteState& writing) const;
    void writeDots(MessageBuffer& writer, int32_t keepFree, const Moment& moment, const MessageWriteState& writing);
    std::vector<Dot> pathDots(const Moment& moment);
    void sampleSegment(const class FilmedLevels& filmed, float start, float end, bool played, const Moment& moment,
                       std::vector<Dot>& dots, int& evaluationsLeft);
    // The merged model position of the marker, 0 where the level cannot name it.
    int32_t markerModel(const ProtocolFormat& format) const;

    const Demo& demo;
    const CameraScript& script;
    PathEvaluation& evaluation;
    double nextRefresh = 0;
};
