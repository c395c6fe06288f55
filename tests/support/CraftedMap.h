#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Quake map and pak files built byte by byte, for the map readers' tests
// and the fuzzers' seeds.
namespace crafted {

constexpr uint32_t VERSION_29 = 29;
constexpr uint32_t VERSION_BSP2 = 'B' | 'S' << 8 | 'P' << 16 | static_cast<uint32_t>('2') << 24;
constexpr uint32_t VERSION_2PSB = '2' | 'P' << 8 | 'S' << 16 | static_cast<uint32_t>('B') << 24;
// Where the header holds each lump's offset and length.
enum Lump { PLANES = 1, VERTEXES = 3, FACES = 7, EDGES = 12, SURFEDGES = 13, MODELS = 14 };
inline size_t lumpOffsetAt(Lump lump) { return 4 + static_cast<size_t>(lump) * 8; }
inline size_t lumpLengthAt(Lump lump) { return lumpOffsetAt(lump) + 4; }

using Point = std::array<float, 3>;
struct Face {
    std::vector<Point> points;  // in order round the face
    Point normal;               // of its plane
    bool back = false;          // the face looks along the plane's normal reversed
};

// A floor square from (x, y) to (x + side, y + side) at height z, facing up.
Face floorSquare(float x, float y, float z, float side);

// A map of the world's faces: one plane, one edge a side, shared vertices.
Bytes map(uint32_t version, const std::vector<Face>& faces);
// The offset and length the header gives a lump.
uint32_t lumpOffset(const Bytes& map, Lump lump);
uint32_t lumpLength(const Bytes& map, Lump lump);
// A pak file holding the files in order.
Bytes pak(const std::vector<std::pair<std::string, Bytes>>& files);

uint32_t longAt(const Bytes& bytes, size_t at);
void setLong(Bytes& bytes, size_t at, uint32_t value);
void setFloat(Bytes& bytes, size_t at, float value);

}  // namespace crafted
