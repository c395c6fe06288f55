/*
 * Reads, builds and writes temporary effects, whose type byte fixes what follows it: an entity and
 * six coordinates for a beam, three coordinates otherwise, and two more bytes for type 12. Reading
 * and writing ask the same helpers about the layout, so the type has to be set before any other
 * field is handled.
 */
#include "messages/TempEntityMessage.h"

#include <string>

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"
#include "messages/BlockRefusal.h"

namespace {
constexpr uint8_t LIGHTNING_1 = TempEntityMessage::LIGHTNING_1;
constexpr uint8_t LIGHTNING_2 = TempEntityMessage::LIGHTNING_2;
constexpr uint8_t LIGHTNING_3 = TempEntityMessage::LIGHTNING_3;
constexpr uint8_t EXPLOSION_2 = 12;
constexpr uint8_t BEAM = 13;
}  // namespace

TempEntityMessage::TempEntityMessage(MessageReader& in) : format(in.format()) {
    type = in.readByte();
    // A client stops the whole game at a type it does not know.
    if (type > BEAM) {
        throw BlockRefusal(BlockRefusal::Reason::UNKNOWN_MESSAGE, "Unknown temp entity " + std::to_string(type));
    }
    if (isBeam()) entity = in.readShort();
    // A point effect fills indexes 0 to 2 and leaves the rest zero.
    for (int i = 0; i < coordinateCount(); ++i) coordinates[i] = in.readCoord();
    if (isColouredExplosion()) {
        for (uint8_t& colour : colours) colour = in.readByte();
    }
}

// The lightning argument has to be a type isBeam() accepts, since write() leaves out the entity
// and the end position for others.
TempEntityMessage::TempEntityMessage(uint8_t lightning, int entity, const float start[3], const float end[3],
                                     const ProtocolFormat& format)
    : type(lightning), entity(static_cast<uint16_t>(entity)), format(format) {
    for (int axis = 0; axis < 3; ++axis) {
        coordinates[axis] = format.coordFromUnits(start[axis]);
        // The end follows the start: its y (axis 1) goes to index 4.
        coordinates[3 + axis] = format.coordFromUnits(end[axis]);
    }
}

bool TempEntityMessage::isBeam() const {
    return type == LIGHTNING_1 || type == LIGHTNING_2 || type == LIGHTNING_3 || type == BEAM;
}

bool TempEntityMessage::isColouredExplosion() const { return type == EXPLOSION_2; }

void TempEntityMessage::write(MessageBuffer& out, const MessageWriteState&) const {
    out.writeByte(opcode());
    out.writeByte(type);
    if (isBeam()) out.writeShort(entity);
    for (int i = 0; i < coordinateCount(); ++i) format.writeCoord(out, coordinates[i]);
    if (isColouredExplosion()) {
        for (uint8_t colour : colours) out.writeByte(colour);
    }
}
