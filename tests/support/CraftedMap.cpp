/*
 * Assembles Quake map and pak files in memory, and reads or patches single numbers in them. map
 * turns a list of faces into lumps, growing each lump on its own, and writes the header only when
 * all sizes are known. pak does the same with file contents and their directory. Numbers are
 * stored low byte first, and the version picks 16-bit or 32-bit fields for faces and edges.
 */
#include "support/CraftedMap.h"

#include <algorithm>
#include <cstring>

namespace crafted {

namespace {

constexpr int LUMP_COUNT = 15;
// A version and 15 pairs of offset and length: 124 bytes, where the first lump starts.
constexpr size_t HEADER_BYTES = 4 + LUMP_COUNT * 8;

void appendLong(Bytes& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void appendShort(Bytes& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void appendFloat(Bytes& out, float value) {
    uint32_t bits;
    // Copies the float's bit pattern; a cast would convert the value instead.
    std::memcpy(&bits, &value, sizeof bits);
    appendLong(out, bits);
}

}  // namespace

Face floorSquare(float x, float y, float z, float side) {
    // The corners run counterclockwise seen from above.
    return Face{{{x, y, z}, {x + side, y, z}, {x + side, y + side, z}, {x, y + side, z}}, {0, 0, 1}};
}

Bytes map(uint32_t version, const std::vector<Face>& faces) {
    // Any version other than 29 gets the wide records.
    const bool large = version != VERSION_29;
    Bytes lumps[LUMP_COUNT];
    std::vector<Point> vertices;
    uint32_t edgeCount = 0;
    for (size_t i = 0; i < faces.size(); ++i) {
        const Face& face = faces[i];
        // Every face adds a plane of its own, so face i can name plane i.
        for (const float value : face.normal) appendFloat(lumps[PLANES], value);
        appendFloat(lumps[PLANES], 0);
        appendLong(lumps[PLANES], 0);
        std::vector<uint32_t> indexes;
        for (const Point& point : face.points) {
            auto known = std::find(vertices.begin(), vertices.end(), point);
            // Growing the vector can invalidate older iterators, so the one insert returns is
            // used.
            if (known == vertices.end()) known = vertices.insert(vertices.end(), point);
            indexes.push_back(static_cast<uint32_t>(known - vertices.begin()));
        }
        // Edge 0 is never named: a surfedge's sign could not tell its way round.
        const uint32_t firstEdge = edgeCount;
        // Surfedges count from 0 but edge numbers from 1: the first square has firstEdge 0 and
        // edges 1 to 4, the second firstEdge 4 and edges 5 to 8.
        for (size_t k = 0; k < indexes.size(); ++k) appendLong(lumps[SURFEDGES], ++edgeCount);
        Bytes& record = lumps[FACES];
        // Fields written through this are 2 or 4 bytes wide, those written by appendLong always 4,
        // so a face record takes 20 or 28 bytes.
        const auto field = [&](uint32_t value) { large ? appendLong(record, value) : appendShort(record, value); };
        field(static_cast<uint32_t>(i));  // plane
        field(face.back ? 1 : 0);
        appendLong(record, firstEdge);
        field(static_cast<uint32_t>(indexes.size()));
        field(0);                        // texture info
        appendLong(record, 0xFFFFFFFF);  // light styles
        appendLong(record, 0xFFFFFFFF);  // no light map
        for (size_t k = 0; k < indexes.size(); ++k) {
            const uint32_t from = indexes[k];
            // The remainder closes the loop: the last of four edges runs from point 3 back to
            // point 0.
            const uint32_t to = indexes[(k + 1) % indexes.size()];
            if (large) {
                appendLong(lumps[EDGES], from);
                appendLong(lumps[EDGES], to);
            } else {
                appendShort(lumps[EDGES], from);
                appendShort(lumps[EDGES], to);
            }
        }
    }
    // The unnamed edge 0 comes first.
    Bytes edges(large ? 8 : 4, 0);
    // With the zero record in front, an edge's number matches its position: edge 1 lies at byte 4,
    // or at byte 8 in the wide form.
    edges.insert(edges.end(), lumps[EDGES].begin(), lumps[EDGES].end());
    lumps[EDGES] = edges;
    for (const Point& vertex : vertices) {
        for (const float value : vertex) appendFloat(lumps[VERTEXES], value);
    }
    for (int i = 0; i < 9; ++i) appendFloat(lumps[MODELS], 0);  // bounds and origin
    for (int i = 0; i < 5; ++i) appendLong(lumps[MODELS], 0);   // head nodes and leaves
    // The single model starts at face 0 and owns all the faces.
    appendLong(lumps[MODELS], 0);
    appendLong(lumps[MODELS], static_cast<uint32_t>(faces.size()));

    Bytes file;
    appendLong(file, version);
    // Lumps lie end to end in number order, so an empty lump has the same offset as the one after
    // it.
    size_t at = HEADER_BYTES;
    for (const Bytes& lump : lumps) {
        appendLong(file, static_cast<uint32_t>(at));
        appendLong(file, static_cast<uint32_t>(lump.size()));
        at += lump.size();
    }
    // The order must match the loop above, or the offsets would point into other lumps.
    for (const Bytes& lump : lumps) file.insert(file.end(), lump.begin(), lump.end());
    return file;
}

uint32_t lumpOffset(const Bytes& map, Lump lump) { return longAt(map, lumpOffsetAt(lump)); }
uint32_t lumpLength(const Bytes& map, Lump lump) { return longAt(map, lumpLengthAt(lump)); }

Bytes pak(const std::vector<std::pair<std::string, Bytes>>& files) {
    Bytes contents;
    Bytes directory;
    constexpr size_t HEADER = 12;
    for (const auto& file : files) {
        // A name is padded with zeros to 56 bytes; a longer one is cut there.
        Bytes name(56, 0);
        std::copy(file.first.begin(),
                  file.first.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(file.first.size(), 56)),
                  name.begin());
        directory.insert(directory.end(), name.begin(), name.end());
        // Taken before the contents grow: the first file lies at 12, and after 5 bytes of it the
        // second lies at 17.
        appendLong(directory, static_cast<uint32_t>(HEADER + contents.size()));
        appendLong(directory, static_cast<uint32_t>(file.second.size()));
        contents.insert(contents.end(), file.second.begin(), file.second.end());
    }
    Bytes out = {'P', 'A', 'C', 'K'};
    // The directory follows the contents, so its offset is the header plus their size.
    appendLong(out, static_cast<uint32_t>(HEADER + contents.size()));
    appendLong(out, static_cast<uint32_t>(directory.size()));
    out.insert(out.end(), contents.begin(), contents.end());
    out.insert(out.end(), directory.begin(), directory.end());
    return out;
}

uint32_t longAt(const Bytes& bytes, size_t at) {
    uint32_t value = 0;
    // Starts at the highest byte, so 1d 00 00 00 reads as 29; at() throws past the end.
    for (int i = 3; i >= 0; --i) value = value << 8 | bytes.at(at + static_cast<size_t>(i));
    return value;
}

void setLong(Bytes& bytes, size_t at, uint32_t value) {
    // Overwrites in place, so the size and the other offsets stay as they were.
    for (int i = 0; i < 4; ++i) bytes.at(at + static_cast<size_t>(i)) = static_cast<uint8_t>(value >> (8 * i));
}

void setFloat(Bytes& bytes, size_t at, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    setLong(bytes, at, bits);
}

}  // namespace crafted
