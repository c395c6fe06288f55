/*
 * Splits a received live frame into its header fields, camera update, optional view turn and
 * status text. The search runs backwards from the closing NUL because the block in front has no
 * length of its own to skip by. A false return can leave some of the frame's fields already
 * written.
 */
#include "LiveFrameReader.h"

namespace {

constexpr size_t HEADER_SIZE = 8;
constexpr size_t CAMERA_UPDATE_SIZE = 13;
constexpr size_t SET_ANGLE_SIZE = 4;
constexpr uint8_t CENTER_PRINT = 0x1A;
constexpr uint8_t SET_ANGLE = 0x0A;

// The first bytes of a camera update for entity 449.
bool isCameraUpdate(const Bytes& bytes, size_t at) {
    return bytes[at] == 0x9F && bytes[at + 1] == 0x43 && bytes[at + 2] == 0xC1 && bytes[at + 3] == 0x01;
}

int16_t shortAt(const Bytes& bytes, size_t at) {
    return static_cast<int16_t>(bytes[at] | bytes[at + 1] << 8);
}

}  // namespace

bool readLiveFrame(const Bytes& bytes, LiveFrame& frame) {
    if (bytes.size() < HEADER_SIZE + CAMERA_UPDATE_SIZE + 2 || bytes.back() != 0) return false;
    frame.flags = static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
    frame.length = static_cast<uint16_t>(bytes[2] << 8 | bytes[3]);
    // The top byte is widened first, since 0x80 or more shifted by 24 would not fit a signed int.
    frame.sequence = static_cast<uint32_t>(bytes[4]) << 24 | bytes[5] << 16 | bytes[6] << 8 | bytes[7];
    // The status text holds no opcode byte, so its opcode is the last one.
    size_t status = bytes.size() - 2;
    while (status > HEADER_SIZE && bytes[status] != CENTER_PRINT) --status;
    if (status < HEADER_SIZE + CAMERA_UPDATE_SIZE) return false;
    frame.status.assign(bytes.begin() + static_cast<long>(status) + 1, bytes.end() - 1);
    size_t camera = status - CAMERA_UPDATE_SIZE;
    // Without a view turn the camera update ends right at the status opcode; otherwise the 4 bytes
    // between them must be a view-angle message.
    frame.turnsView = !isCameraUpdate(bytes, camera);
    if (frame.turnsView) {
        camera -= SET_ANGLE_SIZE;
        if (camera < HEADER_SIZE || bytes[status - SET_ANGLE_SIZE] != SET_ANGLE) return false;
    }
    if (!isCameraUpdate(bytes, camera)) return false;
    frame.cameraAt = camera;
    // Coordinates and angles alternate: a two-byte coordinate, low byte first, then a one-byte
    // angle, for three axes from offset 4.
    const size_t fields[6] = {camera + 4, camera + 7, camera + 10, camera + 6, camera + 9, camera + 12};
    for (int i = 0; i < 3; ++i) {
        frame.cameraOrigin[i] = shortAt(bytes, fields[i]);
        frame.cameraAngles[i] = bytes[fields[3 + i]];
    }
    return true;
}
