/*
 * Reads and writes an entity's state in a short form of fixed fields or a long form led by a bits
 * byte. Reading stores the protocol format and swaps the model number for its merged position,
 * which may be too large for the field it came from. That is why needsLongForm() has to be asked
 * before write().
 */
#include "messages/EntityState.h"

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"
#include "messages/ModelRegistry.h"

namespace {
constexpr int32_t LARGEST_BYTE_MODEL = 255;
}  // namespace

void EntityState::read(MessageReader& in, bool longForm) {
    format = in.format();
    // In the short form a fresh state keeps bits at 0, so model and frame take one byte each and
    // alpha and scale are not read.
    if (longForm) bits = in.readByte();
    const int number = (bits & LARGE_MODEL) ? in.readShort() : in.readByte();
    model = number != 0 ? in.remapModel(number) : 0;
    frame = (bits & LARGE_FRAME) ? in.readShort() : in.readByte();
    colormap = in.readByte();
    skin = in.readByte();
    for (int axis = 0; axis < 3; ++axis) {
        origin[axis] = in.readCoord();
        angles[axis] = in.readAngle();
    }
    if (bits & HAS_ALPHA) alpha = in.readByte();
    if (bits & HAS_SCALE) scale = in.readByte();
}

// A merged position the level's protocol cannot name becomes no model
// rather than the model some cut-off number would name.
int32_t EntityState::writtenModel() const { return model <= format.modelLimit() ? model : 0; }

// A recorded long form is kept because the short one has no room for wide frames, alpha or scale.
// Position 255 still fits the short form, 256 does not.
bool EntityState::needsLongForm(bool readLongForm) const {
    return readLongForm || writtenModel() > LARGEST_BYTE_MODEL;
}

void EntityState::write(MessageBuffer& out, bool longForm) const {
    const int32_t modelPosition = writtenModel();
    uint8_t writtenBits = 0;
    if (longForm) {
        writtenBits = bits;
        // LARGE_MODEL is only ever added: a model read as 12 and merged to position 300 goes out
        // as a short, and a recorded flag stays even when one byte would do.
        if (modelPosition > LARGEST_BYTE_MODEL) writtenBits |= LARGE_MODEL;
        out.writeByte(writtenBits);
    }
    if (writtenBits & LARGE_MODEL) {
        out.writeShort(modelPosition);
    } else {
        out.writeByte(modelPosition);
    }
    if (writtenBits & LARGE_FRAME) {
        out.writeShort(frame);
    } else {
        out.writeByte(frame);
    }
    out.writeByte(colormap);
    out.writeByte(skin);
    for (int axis = 0; axis < 3; ++axis) {
        format.writeCoord(out, origin[axis]);
        format.writeAngle(out, angles[axis]);
    }
    if (writtenBits & HAS_ALPHA) out.writeByte(alpha);
    if (writtenBits & HAS_SCALE) out.writeByte(scale);
}
