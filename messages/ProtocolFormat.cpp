#include "messages/ProtocolFormat.h"

#include <cmath>
#include <cstring>

#include "base/MessageBuffer.h"
#include "messages/lowBitsOfTruncated.h"

namespace {

constexpr double EIGHTHS = 8.0;
constexpr double SIXTEENTHS = 16.0;
constexpr int FRACTION_STEPS = 255;  // a 24-bit coordinate's byte counts 1/255 units
// The single-precision 256/360 (rounded up slightly) by which the camera's
// angles have always become angle bytes.
constexpr float DEGREES_TO_ANGLE_BYTE = 0.7111111f;
constexpr double ANGLE_BYTE_TO_DEGREES = 360.0 / 256.0;
constexpr double DEGREES_TO_VIEW_ANGLE_BYTE = 255.0 / 360.0;
constexpr double DEGREES_TO_ANGLE_SHORT = 65536.0 / 360.0;

int32_t floatBits(double value) {
    const float single = std::isfinite(value) ? static_cast<float>(value) : 0.0f;
    int32_t bits = 0;
    std::memcpy(&bits, &single, sizeof bits);
    return bits;
}

// A float from the wire; what is not finite reads as 0, so that no NaN from
// a recording or a client reaches the camera.
float bitsFloat(int32_t bits) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return std::isfinite(value) ? value : 0.0f;
}

int32_t signedLowBits(double value, int bits) {
    const uint32_t low = lowBitsOfTruncated(value, bits);
    if (bits == 32) return static_cast<int32_t>(low);
    const uint32_t signBit = 1u << (bits - 1);
    return static_cast<int32_t>(low ^ signBit) - static_cast<int32_t>(signBit);
}

// The whole units below the value and the nearest step of 1/255 above them,
// so that negative values come back as written.
int32_t twentyFourBitFromUnits(double units) {
    if (!std::isfinite(units)) return 0;
    double whole = std::floor(units);
    double fraction = std::round((units - whole) * FRACTION_STEPS);
    if (fraction >= FRACTION_STEPS) {
        whole += 1;
        fraction = 0;
    }
    return signedLowBits(whole, 16) * 256 + static_cast<int32_t>(fraction);
}

}  // namespace

int ProtocolFormat::coordSize() const {
    switch (coordKind()) {
        case Coord::SIXTEEN_BIT: return 2;
        case Coord::TWENTY_FOUR_BIT: return 3;
        default: return 4;
    }
}

int ProtocolFormat::angleSize() const {
    switch (angleKind()) {
        case Angle::BYTE: return 1;
        case Angle::SHORT: return 2;
        default: return 4;
    }
}

ProtocolFormat ProtocolFormat::clientMoveFormat() const {
    if (!extended()) return *this;
    return ProtocolFormat{RMQ, (flags & FLOAT_ANGLE) ? FLOAT_ANGLE : SHORT_ANGLE};
}

void ProtocolFormat::writeCoord(MessageBuffer& out, int32_t raw) const {
    switch (coordKind()) {
        case Coord::SIXTEEN_BIT: out.writeShort(raw); break;
        case Coord::TWENTY_FOUR_BIT:
            out.writeShort(raw >> 8);
            out.writeByte(raw & 0xFF);
            break;
        default: out.writeLong(static_cast<uint32_t>(raw)); break;
    }
}

void ProtocolFormat::writeAngle(MessageBuffer& out, int32_t raw) const {
    switch (angleKind()) {
        case Angle::BYTE: out.writeByte(raw); break;
        case Angle::SHORT: out.writeShort(raw); break;
        default: out.writeLong(static_cast<uint32_t>(raw)); break;
    }
}

// Eighths are truncated, as the camera has always been placed; the wider
// formats take the nearest step, so a camera lands where the path says.
int32_t ProtocolFormat::coordFromUnits(double units) const {
    switch (coordKind()) {
        case Coord::SIXTEEN_BIT: return signedLowBits(units * EIGHTHS, 16);
        case Coord::TWENTY_FOUR_BIT: return twentyFourBitFromUnits(units);
        case Coord::INT32: return signedLowBits(std::round(units * SIXTEENTHS), 32);
        default: return floatBits(units);
    }
}

double ProtocolFormat::unitsFromCoord(int32_t raw) const {
    switch (coordKind()) {
        case Coord::SIXTEEN_BIT: return raw / EIGHTHS;
        case Coord::TWENTY_FOUR_BIT: return (raw >> 8) + static_cast<double>(raw & 0xFF) / FRACTION_STEPS;
        case Coord::INT32: return raw / SIXTEENTHS;
        default: return bitsFloat(raw);
    }
}

int32_t ProtocolFormat::angleFromDegrees(double degrees) const {
    switch (angleKind()) {
        case Angle::BYTE: return static_cast<int32_t>(lowBitsOfTruncated(degrees * DEGREES_TO_ANGLE_BYTE, 8));
        case Angle::SHORT:
            return static_cast<int32_t>(lowBitsOfTruncated(std::round(degrees * DEGREES_TO_ANGLE_SHORT), 16));
        default: return floatBits(degrees);
    }
}

double ProtocolFormat::degreesFromAngle(int32_t raw) const {
    switch (angleKind()) {
        case Angle::BYTE: return (raw & 0xFF) * ANGLE_BYTE_TO_DEGREES;
        case Angle::SHORT: return (raw & 0xFFFF) / DEGREES_TO_ANGLE_SHORT;
        default: return bitsFloat(raw);
    }
}

int32_t ProtocolFormat::viewAngleFromDegrees(double degrees) const {
    if (angleKind() != Angle::BYTE) return angleFromDegrees(degrees);
    return static_cast<int32_t>(lowBitsOfTruncated(degrees * DEGREES_TO_VIEW_ANGLE_BYTE, 8));
}
