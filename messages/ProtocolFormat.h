#pragma once

#include <cstdint>

#include "base/ByteCursor.h"

class MessageBuffer;

// The wire layout a level's server info chose: the protocol number and, for
// protocol 999, its flags. It decides the sizes of coordinates and angles and
// which extension fields messages carry. Coordinates and angles are kept as
// the raw integers (or float bit patterns) they are on the wire, so that
// writing them back in the same format gives the same bytes.
struct ProtocolFormat {
    static constexpr int32_t NETQUAKE = 15;
    static constexpr int32_t FITZQUAKE = 666;
    static constexpr int32_t RMQ = 999;

    static constexpr uint32_t SHORT_ANGLE = 0x02;
    static constexpr uint32_t FLOAT_ANGLE = 0x04;
    static constexpr uint32_t COORD_24BIT = 0x08;
    static constexpr uint32_t FLOAT_COORD = 0x10;
    static constexpr uint32_t EDICT_SCALE = 0x20;
    static constexpr uint32_t INT32_COORD = 0x80;
    // Every 999 flag a client reads; any other bit changes the wire in ways
    // no engine defines.
    static constexpr uint32_t SUPPORTED_FLAGS =
        SHORT_ANGLE | FLOAT_ANGLE | COORD_24BIT | FLOAT_COORD | EDICT_SCALE | INT32_COORD;

    // Model positions a level can name: one byte under 15, the client's
    // model list (2048 entries, 0 meaning none) under 666 and 999.
    static constexpr int32_t NETQUAKE_MODEL_LIMIT = 255;
    static constexpr int32_t EXTENDED_MODEL_LIMIT = 2047;

    int32_t version = NETQUAKE;
    uint32_t flags = 0;

    static bool isKnown(int32_t version) { return version == NETQUAKE || version == FITZQUAKE || version == RMQ; }

    // 666 and 999: entity-update bit 15 extends the bits instead of
    // announcing Nehahra's transparency floats, and model numbers pass 255.
    bool extended() const { return version != NETQUAKE; }
    int32_t modelLimit() const { return extended() ? EXTENDED_MODEL_LIMIT : NETQUAKE_MODEL_LIMIT; }
    int coordSize() const;
    int angleSize() const;
    // The layout of the angles a client sends in its moves: bytes under 15,
    // shorts under 666 and 999 whatever the flags, floats with FLOAT_ANGLE.
    ProtocolFormat clientMoveFormat() const;

    // Inline: every entity update of a demo reads up to six of them.
    int32_t readCoord(ByteCursor& in) const {
        switch (coordKind()) {
            case Coord::SIXTEEN_BIT: return static_cast<int16_t>(in.readShort());
            case Coord::TWENTY_FOUR_BIT: {
                const int32_t whole = static_cast<int16_t>(in.readShort());
                return whole * 256 + in.readByte();
            }
            default: return static_cast<int32_t>(in.readLong());
        }
    }
    void writeCoord(MessageBuffer& out, int32_t raw) const;
    int32_t readAngle(ByteCursor& in) const {
        switch (angleKind()) {
            case Angle::BYTE: return in.readByte();
            case Angle::SHORT: return in.readShort();
            default: return static_cast<int32_t>(in.readLong());
        }
    }
    void writeAngle(MessageBuffer& out, int32_t raw) const;

    // Conversions between raw wire values and world units or degrees, for
    // the camera's own messages, the free camera's start pose and the
    // client's moves. Values that are not finite become 0, both ways; values
    // a field cannot hold keep their low bits, as the wire would.
    int32_t coordFromUnits(double units) const;
    double unitsFromCoord(int32_t raw) const;
    int32_t angleFromDegrees(double degrees) const;
    double degreesFromAngle(int32_t raw) const;
    // Set-angle messages scale byte angles by 255/360, not the 256/360 of
    // entity updates; the wider angles are scaled as everywhere else.
    int32_t viewAngleFromDegrees(double degrees) const;

    bool operator==(const ProtocolFormat& other) const { return version == other.version && flags == other.flags; }

private:
    enum class Coord { SIXTEEN_BIT, TWENTY_FOUR_BIT, INT32, FLOAT };
    enum class Angle { BYTE, SHORT, FLOAT };
    Coord coordKind() const {
        if (flags & FLOAT_COORD) return Coord::FLOAT;
        if (flags & INT32_COORD) return Coord::INT32;
        if (flags & COORD_24BIT) return Coord::TWENTY_FOUR_BIT;
        return Coord::SIXTEEN_BIT;
    }
    Angle angleKind() const {
        if (flags & FLOAT_ANGLE) return Angle::FLOAT;
        if (flags & SHORT_ANGLE) return Angle::SHORT;
        return Angle::BYTE;
    }
};
