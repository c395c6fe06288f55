/*
 * Turns the sketches of filmed levels into one SVG page, the levels stacked from top to bottom.
 * For each sketch a view is first fitted around the points to be drawn, which settles the scale
 * and the height; the level's text is then built with that mapping, and its height moves the next
 * level down. Key labels are gathered apart while dots and arrows are written, and are added after
 * them. The whole text stands in memory before the file is opened, and the file is committed only
 * after a complete write.
 */
#include "jobs/PathPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "base/ReplacingFile.h"
#include "demo/DemoClock.h"
#include "jobs/PictureText.h"
#include "script/ClassicLocaleScope.h"

namespace {

constexpr double PAGE_WIDTH = 1000;
constexpr double MARGIN = 20;
constexpr double DRAWING = PAGE_WIDTH - 2 * MARGIN;  // the largest side of a level's drawing
constexpr double HEADING = 64;                       // heading, note and legend above it
constexpr double FOOTING = 44;                       // the scale bar below it
// Keeps a level with one point or none from being blown up without limit: 64 units and the padding
// make 69.12, so the scale stops at 960 / 69.12, about 13.9 pixels a unit.
constexpr double SMALLEST_SPAN = 64;                 // map units a drawing shows at least
constexpr double PADDING = 0.04;                     // of the span, around what is drawn
constexpr double KEY_RADIUS = 5;
constexpr double ARROW_LENGTH = 28;  // for a level view; shorter as the key looks up or down
constexpr double LABEL_OFFSET = 7;   // from the dot, up and to the right
constexpr double LABEL_WIDTH = 44;   // about what "12:34.56" takes
constexpr double LABEL_LINE = 13;    // a label moves down by this from one it would cover
constexpr double PI = 3.14159265358979323846;

// The class names must match those the level writer puts on its elements. The labels' paint-order
// draws the white outline beneath the letters, so they stay readable over lines.
const char* const STYLE =
    "<style>\n"
    "text{font-family:sans-serif}\n"
    ".heading{font-size:16px;font-weight:bold}\n"
    ".note{font-size:12px;fill:#9b2226}\n"
    ".legend{font-size:11px}\n"
    ".map path{fill:none;stroke:#8d99ae;stroke-width:0.7}\n"
    ".player{fill:none;stroke:#2a9d8f;stroke-width:1.2;stroke-opacity:0.85}\n"
    ".camera{fill:none;stroke:#d62828;stroke-width:1.8}\n"
    ".key{fill:#003049;stroke:#ffffff;stroke-width:1.2}\n"
    ".view{stroke:#003049;stroke-width:1.6}\n"
    ".look{stroke:#f77f00;stroke-width:1.2;stroke-dasharray:5 3}\n"
    ".label{font-size:11px;fill:#003049;stroke:#ffffff;stroke-width:3px;paint-order:stroke}\n"
    ".scale line{stroke:#000000;stroke-width:2}\n"
    ".scale text{font-size:11px}\n"
    "</style>\n";

const char* const ARROW_MARKER =
    "<defs><marker id=\"arrow\" viewBox=\"0 0 10 10\" refX=\"8\" refY=\"5\" markerWidth=\"7\" markerHeight=\"7\" "
    "orient=\"auto\"><path d=\"M0,0 L10,5 L0,10 z\" fill=\"#003049\"/></marker></defs>\n";

// A place on the page in pixels, unlike LevelSketch::Point, which is in map units.
struct Point {
    double x, y;
};

// The format must take exactly one double. The largest float has 39 digits before the point, so a
// key's value in six decimals still fits the buffer.
std::string number(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A screen coordinate, to a tenth of a pixel.
std::string px(double value) { return number("%.1f", value); }

// The map units a level's drawing covers and how they map to the page.
class TopView {
public:
    void include(double x, double y) {
        // One infinite coordinate would make the span infinite and the scale zero, so such a point
        // is left out whole, as shows() later leaves it undrawn.
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // Fixes the mapping once everything to be drawn is included.
    void fit() {
        // The bounds start inside out, so they are still crossed when no point came in; the view
        // then centres on the map's origin.
        if (minX > maxX) minX = maxX = minY = maxY = 0;
        const double span = std::max({maxX - minX, maxY - minY, SMALLEST_SPAN});
        const double pad = span * PADDING;
        const double centreX = (minX + maxX) / 2;
        const double centreY = (minY + maxY) / 2;
        const double width = std::max(maxX - minX, SMALLEST_SPAN) + 2 * pad;
        const double height = std::max(maxY - minY, SMALLEST_SPAN) + 2 * pad;
        // The larger side fills the drawing and both axes share the scale. A level of 2000 by 1000
        // units gets a pad of 80, so it covers 2160 by 1160 at 960 / 2160, about 0.44 pixels a
        // unit, and is drawn about 516 pixels high.
        scale = DRAWING / std::max(width, height);
        left = centreX - width / 2;
        top = centreY + height / 2;
        drawnHeight = height * scale;
    }
    // Valid only after fit(). The y axis is flipped: the top edge of the map range lands right
    // below the heading, and smaller map values lie further down the page.
    double x(double mapX) const { return MARGIN + (mapX - left) * scale; }
    double y(double mapY) const { return HEADING + (top - mapY) * scale; }
    // Tests for finite values only, not for bounds: the view was fitted around the same points, so
    // a finite one lies inside the drawing.
    bool shows(double mapX, double mapY) const { return std::isfinite(mapX) && std::isfinite(mapY); }
    double pixelsPerUnit() const { return scale; }
    double height() const { return drawnHeight; }

private:
    double minX = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();
    double scale = 1;
    double left = 0;
    double top = 0;
    double drawnHeight = 0;
};

// Whatever the level writer places by map position has to be included here before the fit, or it
// may fall outside the drawing and over a neighbouring level.
TopView viewOf(const LevelSketch& sketch) {
    TopView view;
    if (sketch.plan) {
        for (const FloorPlan::Line& line : sketch.plan->lines) {
            view.include(line.x1, line.y1);
            view.include(line.x2, line.y2);
        }
    }
    for (const auto& piece : sketch.playerTrack) {
        for (const LevelSketch::Point& point : piece) view.include(point.x, point.y);
    }
    for (const LevelSketch::Point& point : sketch.camera) view.include(point.x, point.y);
    for (const LevelSketch::Key& key : sketch.keys) {
        view.include(key.position[0], key.position[1]);
        if (key.lookTarget) view.include(key.lookTarget->x, key.lookTarget->y);
    }
    view.fit();
    return view;
}

// Points on the page, a point that repeats the one before left out.
std::string pointList(const std::vector<LevelSketch::Point>& points, const TopView& view) {
    std::string list;
    std::string last;
    for (const LevelSketch::Point& point : points) {
        if (!view.shows(point.x, point.y)) continue;
        // Points are compared as the text they print, so steps too small to change a tenth of a
        // pixel add nothing, as while the player stands still. Only neighbours are compared: a
        // track that comes back to a place keeps both visits.
        const std::string text = px(view.x(point.x)) + "," + px(view.y(point.y));
        if (text == last) continue;
        list += (list.empty() ? "" : " ") + text;
        last = text;
    }
    return list;
}

std::string headingOf(const LevelSketch& sketch) {
    std::string heading = quakeText(sketch.map);
    // quakeText runs on the map and title alone. Run over the joined heading, it would strip the
    // high bits of the dash's UTF-8 bytes and spoil it.
    if (!sketch.title.empty()) heading += " \u2014 " + quakeText(sketch.title);
    heading += sketch.timed ? ", " + demoClock(sketch.firstTime) + " to " + demoClock(sketch.lastTime)
                            : ", no moment of the game";
    return heading;
}

// Writes one level as an SVG group, moved down the page by top. It holds a reference to the
// sketch, which must outlive it; the view is fitted in the constructor, so height() holds before
// and after write().
class LevelWriter {
public:
    LevelWriter(const LevelSketch& sketch, double top) : sketch(sketch), view(viewOf(sketch)), top(top) {}

    double height() const { return HEADING + view.height() + FOOTING; }

    // To be called once for each writer, as the text and the labels add up in members. Later
    // elements cover earlier ones, so the order runs from the floor plan, through the tracks and
    // keys, to the labels.
    std::string write() {
        out += "<g class=\"level\" data-map=\"" + xmlText(quakeText(sketch.map)) + "\" transform=\"translate(0," +
               px(top) + ")\">\n";
        out += "<text class=\"heading\" x=\"" + px(MARGIN) + "\" y=\"22\">" + xmlText(headingOf(sketch)) + "</text>\n";
        if (!sketch.noPlan.empty()) {
            out += "<text class=\"note\" x=\"" + px(MARGIN) + "\" y=\"40\">" + xmlText(sketch.noPlan) + "</text>\n";
        }
        writeLegend();
        writePlan();
        for (const auto& piece : sketch.playerTrack) {
            out += "<polyline class=\"player\" points=\"" + pointList(piece, view) + "\"/>\n";
        }
        out += "<polyline class=\"camera\" points=\"" + pointList(sketch.camera, view) + "\"/>\n";
        // Labels over every dot and arrow, so that none hides one.
        for (const LevelSketch::Key& key : sketch.keys) writeKey(key);
        out += labelText;
        writeScaleBar();
        out += "</g>\n";
        return out;
    }

private:
    void writeLegend() {
        const double y = 56;
        // These strokes repeat the colours and widths of STYLE, so a change there belongs here
        // too. Entries start 110 pixels apart, at 20, 130, 240 and 350.
        const struct {
            const char* style;
            const char* name;
        } entries[] = {{"stroke:#d62828;stroke-width:1.8", "camera"},
                       {"stroke:#2a9d8f;stroke-width:1.2", "player"},
                       {"stroke:#f77f00;stroke-width:1.2;stroke-dasharray:5 3", "look at"},
                       {"stroke:#8d99ae;stroke-width:0.7", "floor plan"}};
        double x = MARGIN;
        for (const auto& entry : entries) {
            out += "<line x1=\"" + px(x) + "\" y1=\"" + px(y - 4) + "\" x2=\"" + px(x + 20) + "\" y2=\"" + px(y - 4) +
                   "\" style=\"" + entry.style + "\"/><text class=\"legend\" x=\"" + px(x + 25) + "\" y=\"" + px(y) +
                   "\">" + entry.name + "</text>\n";
            x += 110;
        }
    }

    // One path of line pieces: far smaller than an element a line.
    void writePlan() {
        if (!sketch.plan) return;
        out += "<g class=\"map\"><path d=\"";
        for (const FloorPlan::Line& line : sketch.plan->lines) {
            // Each M starts a new piece, so lines that do not touch are not joined.
            out += "M" + px(view.x(line.x1)) + " " + px(view.y(line.y1)) + "L" + px(view.x(line.x2)) + " " +
                   px(view.y(line.y2));
        }
        out += "\"/></g>\n";
    }

    void writeKey(const LevelSketch::Key& key) {
        // A key without a finite place gets no dot, arrow or label, and takes no label place from
        // others.
        if (!view.shows(key.position[0], key.position[1])) return;
        const double x = view.x(key.position[0]);
        const double y = view.y(key.position[1]);
        if (key.lookTarget && view.shows(key.lookTarget->x, key.lookTarget->y)) {
            out += "<line class=\"look\" x1=\"" + px(x) + "\" y1=\"" + px(y) + "\" x2=\"" +
                   px(view.x(key.lookTarget->x)) + "\" y2=\"" + px(view.y(key.lookTarget->y)) + "\"/>\n";
        }
        // Quake's yaw turns from x towards y, and the page's y grows downwards.
        const double pitch = static_cast<double>(key.angles[0]) * PI / 180;
        const double yaw = static_cast<double>(key.angles[1]) * PI / 180;
        // The arrow is the view's direction seen from above: level it has 28 pixels, at a pitch of
        // 60 degrees 14.
        const double length = ARROW_LENGTH * std::cos(pitch);
        // Looking straight up or down leaves almost no length, and a line that short would show
        // only an arrowhead with no meaningful direction. Angles that are not finite end here too.
        if (std::isfinite(length) && std::fabs(length) >= 1) {
            out += "<line class=\"view\" x1=\"" + px(x) + "\" y1=\"" + px(y) + "\" x2=\"" +
                   px(x + length * std::cos(yaw)) + "\" y2=\"" + px(y - length * std::sin(yaw)) +
                   "\" marker-end=\"url(#arrow)\"/>\n";
        }
        // Written after the look and view lines, so the dot covers where they start. The data
        // attributes keep the key's own time and map position, while cx and cy are rounded page
        // pixels.
        out += "<circle class=\"key\" cx=\"" + px(x) + "\" cy=\"" + px(y) + "\" r=\"" + px(KEY_RADIUS) +
               "\" data-time=\"" + number("%.6f", key.time) + "\" data-x=\"" + number("%.6f", key.position[0]) +
               "\" data-y=\"" + number("%.6f", key.position[1]) + "\"/>\n";
        const Point label = labelPlace(x + LABEL_OFFSET, y - LABEL_OFFSET);
        labelText += "<text class=\"label\" x=\"" + px(label.x) + "\" y=\"" + px(label.y) + "\">" +
                     demoClock(key.time) + "</text>\n";
    }

    // Keys close together get their labels one under another.
    Point labelPlace(double x, double y) {
        // Reads y by reference, so each move down is tested anew. The comparison is strict: for
        // two keys in one spot the second label moves 13 pixels, which no longer counts as
        // covering.
        const auto covers = [&](const Point& other) {
            return std::fabs(other.x - x) < LABEL_WIDTH && std::fabs(other.y - y) < LABEL_LINE;
        };
        // Each label covers one place at most: past as many moves, one is free.
        for (size_t moves = 0; moves < labels.size() && std::any_of(labels.begin(), labels.end(), covers); ++moves) {
            y += LABEL_LINE;
        }
        labels.push_back({x, y});
        return labels.back();
    }

    // The longest of 1, 2 or 5 times a power of ten that fits a fifth of the drawing.
    void writeScaleBar() {
        // At 0.44 pixels a unit, 192 pixels are about 432 units: the power is 100, 200 fits and
        // 500 does not, so the bar shows 200 units. As the scale is capped, room stays above 13
        // units and the label is a whole number.
        const double room = DRAWING / 5 / view.pixelsPerUnit();
        const double power = std::pow(10.0, std::floor(std::log10(room)));
        double units = power;
        for (const double step : {2.0, 5.0}) {
            if (step * power <= room) units = step * power;
        }
        const double y = HEADING + view.height() + 24;
        out += "<g class=\"scale\"><line x1=\"" + px(MARGIN) + "\" y1=\"" + px(y) + "\" x2=\"" +
               px(MARGIN + units * view.pixelsPerUnit()) + "\" y2=\"" + px(y) + "\"/><text x=\"" + px(MARGIN) +
               "\" y=\"" + px(y + 15) + "\">" + number("%.0f", units) + " units</text></g>\n";
    }

    const LevelSketch& sketch;
    const TopView view;
    const double top;
    std::string out;
    std::vector<Point> labels;  // where the key labels stand
    std::string labelText;
};

}  // namespace

std::string pictureOf(const std::vector<LevelSketch>& sketches) {
    // snprintf takes its decimal sign from the locale, and a comma there would break the
    // coordinates. This must stand until the returned text is built, since that calls px as well.
    const ClassicLocaleScope classic;
    std::string levels;
    double height = 0;
    for (const LevelSketch& sketch : sketches) {
        LevelWriter writer(sketch, height);
        levels += writer.write();
        height += writer.height();
    }
    // Without sketches the page is still 40 pixels high, not an empty one.
    height = std::max(height, 2 * MARGIN);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
           px(PAGE_WIDTH) + "\" height=\"" + px(height) + "\" viewBox=\"0 0 " + px(PAGE_WIDTH) + " " + px(height) +
           "\">\n" + STYLE + ARROW_MARKER + "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n" + levels +
           "</svg>\n";
}

bool drawPathPicture(const Demo& demo, const CameraScript& script, PathEvaluation& evaluation, GameData& game,
                     const std::string& path) {
    const std::string picture = pictureOf(sketchFilmedLevels(demo, script, evaluation, game));
    ReplacingFile file(path);
    // Each step runs only if the one before succeeded, so a failed write never reaches the commit.
    return file.isOpen() && file.write(picture.data(), picture.size()) && file.commit();
}
