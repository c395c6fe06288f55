/*
 * Turns the bytes of a Quake map into the outline of its floors seen from above. A reader made for
 * one call checks the header and the lumps it needs, then loads the vertices and walks the faces
 * of the world model. Faces that look upwards count their edges in a shared table, and an edge
 * counted exactly once is a border, which becomes a line of the plan. Each step relies on the
 * checks of those before it, and the first failure ends the reading with its message.
 */
#include "map/BspMap.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "base/ByteCursor.h"

namespace {

constexpr uint32_t VERSION_29 = 29;
// The four letters in file order, read as one little-endian number: the first letter is the lowest
// byte.
constexpr uint32_t VERSION_BSP2 = 'B' | 'S' << 8 | 'P' << 16 | static_cast<uint32_t>('2') << 24;
constexpr uint32_t VERSION_2PSB = '2' | 'P' << 8 | 'S' << 16 | static_cast<uint32_t>('B') << 24;

constexpr int LUMP_COUNT = 15;
// The version and an offset and length of 4 bytes each for 15 lumps: 124 bytes.
constexpr int32_t HEADER_BYTES = 4 + LUMP_COUNT * 8;
// The values are places in the header's lump directory and index LUMP_NAMES as well, so they must
// not be renumbered.
enum Lump { PLANES = 1, VERTEXES = 3, FACES = 7, EDGES = 12, SURFEDGES = 13, MODELS = 14 };

constexpr int32_t PLANE_BYTES = 20;    // normal, distance, type
constexpr int32_t VERTEX_BYTES = 12;   // x, y, z
constexpr int32_t SURFEDGE_BYTES = 4;  // signed edge number
constexpr int32_t MODEL_BYTES = 64;    // bounds, origin, head nodes, leaves, then first face and face count
// Bounds take 24 bytes, the origin 12, four head nodes 16 and the leaf count 4, which puts the
// first face at 56.
constexpr int32_t MODEL_FACES_AT = 56;
// The upward part of a unit normal: slopes up to about 45 degrees count as floor.
constexpr float FLOOR_NORMAL_Z = 0.7f;
constexpr float PLAN_GRID = 8;  // lines closer than 1/8 unit at both ends are one line

const char* const LUMP_NAMES[LUMP_COUNT] = {"entities", "planes",       "textures", "vertexes",  "visibility",
                                            "nodes",    "texinfo",      "faces",    "lighting",  "clipnodes",
                                            "leafs",    "marksurfaces", "edges",    "surfedges", "models"};

// The record sizes that differ between version 29 and the large formats.
struct RecordLayout {
    // Also selects the width of the numbers inside face and edge records: 32 bits when set, 16
    // bits otherwise, except for a face's first edge, which has 32 in both.
    bool large;
    int32_t faceBytes;
    int32_t edgeBytes;
};

struct LumpSpan {
    int32_t offset = 0;
    int32_t count = 0;  // records
};

// Good for one read only: points and floorEdges grow as the map is read and are not cleared.
class MapReader {
public:
    MapReader(const uint8_t* bytes, int32_t size) : bytes(bytes), size(size) {}

    bool read(FloorPlan& plan, std::string& error);

private:
    bool readHeader();
    bool readLump(Lump lump, int32_t recordBytes, LumpSpan& span);
    // The index is not checked here; callers compare it with the span's count first. The offset
    // then stays within the file, as readLump has found the whole lump inside it.
    ByteCursor record(const LumpSpan& span, int32_t recordBytes, uint32_t index) const {
        return ByteCursor(bytes, size, span.offset + static_cast<int32_t>(index) * recordBytes);
    }
    bool readVertices();
    bool readWorldFaces(uint32_t& first, uint32_t& count);
    bool readFace(uint32_t face);
    bool faceVertex(uint32_t face, uint32_t surfedge, uint32_t& vertex);
    bool fail(const std::string& why) {
        error = why;
        return false;
    }
    void drawOutline(FloorPlan& plan) const;

    // Borrowed from the caller and must outlive the reader.
    const uint8_t* bytes;
    const int32_t size;
    RecordLayout layout{false, 20, 4};
    int32_t lumpOffsets[LUMP_COUNT] = {};
    int32_t lumpLengths[LUMP_COUNT] = {};
    LumpSpan planes, vertexes, faces, edges, surfedges, models;
    std::vector<std::pair<float, float>> points;  // the vertices seen from above
    // How many floor faces use each edge, by its two vertices, lower first.
    std::map<std::pair<uint32_t, uint32_t>, int> floorEdges;
    std::vector<uint32_t> faceVertices;  // the face being read
    std::string error;
};

bool MapReader::read(FloorPlan& plan, std::string& why) {
    uint32_t first = 0;
    uint32_t count = 0;
    // The order matters: readHeader sets the layout that gives the face and edge sizes, and the
    // vertices and world faces need their lumps checked. The chain stops at the first failure, so
    // error holds that one's reason.
    const bool read = readHeader() && readLump(PLANES, PLANE_BYTES, planes) &&
                      readLump(VERTEXES, VERTEX_BYTES, vertexes) && readLump(FACES, layout.faceBytes, faces) &&
                      readLump(EDGES, layout.edgeBytes, edges) && readLump(SURFEDGES, SURFEDGE_BYTES, surfedges) &&
                      readLump(MODELS, MODEL_BYTES, models) && readVertices() && readWorldFaces(first, count);
    bool faced = read;
    // Comparing face - first with count avoids the sum first + count, and a count of 0 reads no
    // face.
    for (uint32_t face = first; faced && face - first < count; ++face) faced = readFace(face);
    if (!faced) {
        why = error;
        return false;
    }
    drawOutline(plan);
    return true;
}

bool MapReader::readHeader() {
    if (size < HEADER_BYTES) return fail("too short for a map header");
    ByteCursor header(bytes, size);
    const uint32_t version = header.readLong();
    if (version == VERSION_BSP2 || version == VERSION_2PSB) {
        layout = RecordLayout{true, 28, 8};
    } else if (version != VERSION_29) {
        return fail("not a Quake map (version " + std::to_string(version) + ")");
    }
    for (int lump = 0; lump < LUMP_COUNT; ++lump) {
        // Numbers of 2^31 and above turn negative here, and readLump refuses them.
        lumpOffsets[lump] = static_cast<int32_t>(header.readLong());
        lumpLengths[lump] = static_cast<int32_t>(header.readLong());
    }
    return true;
}

bool MapReader::readLump(Lump lump, int32_t recordBytes, LumpSpan& span) {
    const int64_t offset = lumpOffsets[lump];
    const int64_t length = lumpLengths[lump];
    const std::string name = LUMP_NAMES[lump];
    // The sum is taken in 64 bits: an offset and a length of 2,000,000,000 each would overflow 32
    // bits and could slip past the test.
    if (offset < 0 || length < 0 || offset + length > size) return fail("the " + name + " lump lies outside the file");
    if (length % recordBytes != 0) return fail("the " + name + " lump holds a part of a record");
    span.offset = static_cast<int32_t>(offset);
    span.count = static_cast<int32_t>(length / recordBytes);
    return true;
}

bool MapReader::readVertices() {
    points.reserve(static_cast<size_t>(vertexes.count));
    for (uint32_t i = 0; i < static_cast<uint32_t>(vertexes.count); ++i) {
        ByteCursor vertex = record(vertexes, VERTEX_BYTES, i);
        const float x = vertex.readFloat();
        const float y = vertex.readFloat();
        const float z = vertex.readFloat();
        // drawOutline rounds these coordinates to whole numbers, which has no defined result for
        // NaN or infinity.
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
            return fail("vertex " + std::to_string(i) + " is not a finite point");
        }
        // Every vertex is added, used or not, so that its place in points equals its number in the
        // map.
        points.emplace_back(x, y);
    }
    return true;
}

// The world is the first model; the others are doors, lifts and the like,
// which move.
bool MapReader::readWorldFaces(uint32_t& first, uint32_t& count) {
    if (models.count == 0) return fail("no world model");
    ByteCursor world(bytes, size, models.offset + MODEL_FACES_AT);
    first = world.readLong();
    count = world.readLong();
    // The first test keeps the subtraction from wrapping below zero. Of 100 faces, first 90 with
    // count 10 passes and count 11 fails.
    if (first > static_cast<uint32_t>(faces.count) || count > static_cast<uint32_t>(faces.count) - first) {
        return fail("the world's faces lie outside the faces lump");
    }
    return true;
}

bool MapReader::readFace(uint32_t face) {
    ByteCursor in = record(faces, layout.faceBytes, face);
    const uint32_t plane = layout.large ? in.readLong() : in.readShort();
    // A face on the back of its plane looks against the plane's normal. A ceiling can thus lie on
    // a plane that points up, and the sign is turned before the floor test.
    const bool back = (layout.large ? in.readLong() : in.readShort()) != 0;
    const uint32_t firstEdge = in.readLong();
    const uint32_t edgeCount = layout.large ? in.readLong() : in.readShort();
    const std::string name = "face " + std::to_string(face);
    if (plane >= static_cast<uint32_t>(planes.count)) return fail(name + " names a plane the map does not hold");
    if (firstEdge > static_cast<uint32_t>(surfedges.count) ||
        edgeCount > static_cast<uint32_t>(surfedges.count) - firstEdge) {
        return fail(name + " has edges outside the edge list");
    }
    ByteCursor normal = record(planes, PLANE_BYTES, plane);
    normal.readFloat();
    normal.readFloat();
    const float up = normal.readFloat();
    // Walls and ceilings are no error, just nothing to count. The negated test also passes over a
    // normal that is NaN.
    if (!((back ? -up : up) > FLOOR_NORMAL_Z)) return true;
    faceVertices.clear();
    for (uint32_t i = 0; i < edgeCount; ++i) {
        uint32_t vertex = 0;
        if (!faceVertex(face, firstEdge + i, vertex)) return false;
        faceVertices.push_back(vertex);
    }
    // Fewer than three vertices enclose no area and add no edges. The remainder in the index joins
    // the last vertex to the first: with four, the last edge runs from 3 to 0.
    for (size_t i = 0; faceVertices.size() >= 3 && i < faceVertices.size(); ++i) {
        const uint32_t from = faceVertices[i];
        const uint32_t to = faceVertices[(i + 1) % faceVertices.size()];
        // Neighbouring floors can run along a shared edge in opposite directions. With the lower
        // vertex first, 7 to 4 and 4 to 7 both count under (4, 7).
        ++floorEdges[std::minmax(from, to)];
    }
    return true;
}

// A surfedge names an edge, its sign the way round the face goes along it.
bool MapReader::faceVertex(uint32_t face, uint32_t surfedge, uint32_t& vertex) {
    // Held in 64 bits because the lowest 32-bit number has no positive counterpart in 32 bits.
    const int64_t signedEdge = static_cast<int32_t>(record(surfedges, SURFEDGE_BYTES, surfedge).readLong());
    const int64_t edge = signedEdge < 0 ? -signedEdge : signedEdge;
    if (edge >= edges.count) return fail("face " + std::to_string(face) + " names an edge the map does not hold");
    ByteCursor ends = record(edges, layout.edgeBytes, static_cast<uint32_t>(edge));
    const uint32_t first = layout.large ? ends.readLong() : ends.readShort();
    const uint32_t second = layout.large ? ends.readLong() : ends.readShort();
    // Only the vertex where the face enters the edge is taken; the next surfedge supplies the
    // other end. For -5 that is the second vertex of edge 5.
    vertex = signedEdge < 0 ? second : first;
    if (vertex >= static_cast<uint32_t>(vertexes.count)) {
        return fail("edge " + std::to_string(edge) + " names a vertex the map does not hold");
    }
    return true;
}

// Floors stacked above one another outline the same lines from above: each
// is drawn once.
void MapReader::drawOutline(FloorPlan& plan) const {
    std::set<std::pair<std::pair<long, long>, std::pair<long, long>>> drawn;
    const auto onGrid = [](const std::pair<float, float>& point) {
        return std::make_pair(std::lround(point.first * PLAN_GRID), std::lround(point.second * PLAN_GRID));
    };
    for (const auto& edge : floorEdges) {
        // An edge used by two floor faces lies inside the floor, not on its border.
        if (edge.second != 1) continue;
        const auto& from = points[edge.first.first];
        const auto& to = points[edge.first.second];
        // std::minmax returns references to the two temporary grid points, which live until the
        // end of this statement, so its result must not be kept in an auto variable. Sorting the
        // ends makes a line and its reverse the same entry.
        if (!drawn.insert(std::minmax(onGrid(from), onGrid(to))).second) continue;
        // The line keeps the map's exact coordinates; the grid serves only to find repeats.
        plan.lines.push_back({from.first, from.second, to.first, to.second});
    }
}

}  // namespace

// The plan is emptied first and filled only after the whole map has been read, so a failure leaves
// it empty rather than half drawn.
bool BspMap::readFloorPlan(const uint8_t* bytes, int32_t size, FloorPlan& plan, std::string& error) {
    plan.lines.clear();
    return MapReader(bytes, size).read(plan, error);
}
