/*
 * Decodes the overlay bytes of a live frame into markers, beams and dots, and measures how far a
 * decoded point lies from a script's path. readOverlay takes the first byte of a message and
 * passes the shared Cursor to the reader for that kind, which must consume its whole message so
 * that the next first byte lines up. Running out of bytes is remembered in the Cursor and checked
 * once at the end.
 */
#include "OverlayReader.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "script/CameraScript.h"

namespace {

constexpr uint8_t TEMP_ENTITY = 23;
constexpr uint8_t PARTICLE = 18;

class Cursor {
public:
    explicit Cursor(const Bytes& bytes) : bytes(bytes) {}
    bool atEnd() const { return at >= bytes.size(); }
    bool ok() const { return good; }
    int byte() {
        if (at >= bytes.size()) {
            good = false;
            return 0;
        }
        return bytes[at++];
    }
    int shortValue() {
        // The low byte has its own statement because C++ leaves the evaluation order of the
        // operands of | open. Bytes FE FF give 0xFFFE, which is -2.
        const int low = byte();
        return static_cast<int16_t>(low | byte() << 8);
    }

private:
    const Bytes& bytes;
    size_t at = 0;
    bool good = true;
};

void readMarker(Cursor& in, int first, Overlay& overlay) {
    int bits = first & 0x7F;
    if (bits & 0x01) bits |= in.byte() << 8;
    OverlayMarker marker;
    marker.entity = (bits & 0x4000) ? in.shortValue() & 0xFFFF : in.byte();
    if (bits & 0x0400) marker.model = in.byte();
    // Fields the overlay does not keep are still read, or the later ones would shift.
    if (bits & 0x0040) in.byte();  // frame
    if (bits & 0x0800) in.byte();  // colormap
    if (bits & 0x1000) in.byte();  // skin
    if (bits & 0x2000) marker.effects = in.byte();
    const int originBits[3] = {0x02, 0x04, 0x08}, angleBits[3] = {0x0100, 0x0010, 0x0200};
    // Origin and angle alternate on the wire, axis by axis, so one loop must read both.
    for (int axis = 0; axis < 3; ++axis) {
        if (bits & originBits[axis]) marker.origin[axis] = in.shortValue();
        if (bits & angleBits[axis]) marker.angles[axis] = in.byte();
    }
    overlay.markers.push_back(marker);
}

bool readBeam(Cursor& in, Overlay& overlay) {
    OverlayBeam beam;
    beam.type = in.byte();
    if (beam.type != 5 && beam.type != 6 && beam.type != 9) return false;
    beam.entity = in.shortValue() & 0xFFFF;
    for (int& coordinate : beam.start) coordinate = in.shortValue();
    for (int& coordinate : beam.end) coordinate = in.shortValue();
    overlay.beams.push_back(beam);
    return true;
}

void readDots(Cursor& in, Overlay& overlay) {
    OverlayDots dots;
    for (int& coordinate : dots.origin) coordinate = in.shortValue();
    for (int i = 0; i < 3; ++i) in.byte();  // direction
    dots.count = in.byte();
    dots.colour = in.byte();
    overlay.dots.push_back(dots);
}

}  // namespace

bool readOverlay(const Bytes& bytes, Overlay& overlay) {
    Cursor in(bytes);
    while (!in.atEnd()) {
        const int first = in.byte();
        if (first & 0x80) {
            readMarker(in, first, overlay);
        } else if (first == TEMP_ENTITY) {
            if (!readBeam(in, overlay)) return false;
        } else if (first == PARTICLE) {
            readDots(in, overlay);
        } else {
            return false;
        }
    }
    // A message cut short has already been added, its missing fields read as 0; only this result
    // tells.
    return in.ok();
}

double distanceToPath(const CameraScript& script, float from, float to, const double point[3]) {
    constexpr int SAMPLES = 5000;
    CameraPathState state;
    double closest = std::numeric_limits<double>::infinity();
    // Both ends are included. From 1.5 to 5 s the step is 0.0007 s, and the state carries over
    // from one sample to the next.
    for (int i = 0; i <= SAMPLES; ++i) {
        const float t = from + (to - from) * static_cast<float>(i) / SAMPLES;
        float position[3] = {0, 0, 0}, angles[3] = {0, 0, 0};
        script.evaluate(t, position, angles, state);
        closest = std::min(closest, std::hypot(position[0] - point[0], position[1] - point[1], position[2] - point[2]));
    }
    return closest;
}

void unitsOf(const int eighths[3], double units[3]) {
    for (int axis = 0; axis < 3; ++axis) units[axis] = eighths[axis] / 8.0;
}
