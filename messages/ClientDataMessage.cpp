#include "messages/ClientDataMessage.h"

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"
#include "messages/MessageWriteState.h"
#include "messages/ModelRegistry.h"

namespace {

constexpr int AMMO_KINDS = 5;
constexpr int32_t LARGEST_BYTE_MODEL = 0xFF;
constexpr uint32_t FIRST_EXTENSION_BYTE = 0x00FF0000;
constexpr uint32_t SECOND_EXTENSION_BYTE = 0xFF000000;

struct WeaponModel {
    const char* name;
    uint8_t weapon;
};

// The view-weapon models of the weapons the status bar highlights; the axe
// has no highlight.
constexpr WeaponModel WEAPON_MODELS[] = {
    {"progs/v_shot.mdl", 1},  {"progs/v_shot2.mdl", 2}, {"progs/v_nail.mdl", 4},
    {"progs/v_nail2.mdl", 8}, {"progs/v_rock.mdl", 16}, {"progs/v_rock2.mdl", 32},
    {"progs/v_light.mdl", 64},
};

uint32_t ammoHighBit(int kind) { return ClientDataMessage::CLIENT_AMMO_HIGH << kind; }

void writeOptionalByte(MessageBuffer& out, uint32_t written, uint32_t bit, int value) {
    if (written & bit) out.writeByte(static_cast<uint8_t>(value & 0xFF));
}

}  // namespace

ClientDataMessage::ClientDataMessage(MessageReader& in) : format(in.format()) {
    bits = in.readShort();
    if (has(CLIENT_EXTEND1)) bits |= static_cast<uint32_t>(in.readByte()) << 16;
    if (has(CLIENT_EXTEND2)) bits |= static_cast<uint32_t>(in.readByte()) << 24;
    readOptionalByte(in, CLIENT_VIEW_HEIGHT, viewHeight);
    readOptionalByte(in, CLIENT_IDEAL_PITCH, idealPitch);
    // The punch and velocity bits of one axis sit next to those of the previous axis.
    for (int axis = 0; axis < 3; ++axis) {
        readOptionalByte(in, CLIENT_PUNCH_X << axis, punch[axis]);
        readOptionalByte(in, CLIENT_VELOCITY_X << axis, velocity[axis]);
    }
    items = in.readLong();
    if (has(CLIENT_WEAPON_FRAME)) weaponFrame = in.readByte();
    if (has(CLIENT_ARMOR)) armor = in.readByte();
    if (has(CLIENT_WEAPON)) weaponModel = in.readByte();
    health = static_cast<int16_t>(in.readShort());
    for (uint16_t& count : ammo) count = in.readByte();
    activeWeapon = in.readByte();
    recordedActiveWeapon = activeWeapon;
    readExtensions(in);
    if (weaponModel != 0) weaponModel = in.remapModel(weaponModel);
    if (activeWeapon == 0 && weaponModel != 0) deriveActiveWeapon(in);
}

void ClientDataMessage::readOptionalByte(MessageReader& in, uint32_t bit, uint8_t& field) const {
    if (has(bit)) field = in.readByte();
}

void ClientDataMessage::readHighByte(MessageReader& in, uint32_t bit, uint16_t& field) const {
    if (has(bit)) field = static_cast<uint16_t>(field | in.readByte() << 8);
}

// The high bytes follow the active weapon, in the order of their bits.
void ClientDataMessage::readExtensions(MessageReader& in) {
    if (has(CLIENT_WEAPON_HIGH)) weaponModel |= in.readByte() << 8;
    readHighByte(in, CLIENT_ARMOR_HIGH, armor);
    for (int kind = 0; kind < AMMO_KINDS; ++kind) readHighByte(in, ammoHighBit(kind), ammo[kind]);
    readHighByte(in, CLIENT_WEAPON_FRAME_HIGH, weaponFrame);
    if (has(CLIENT_WEAPON_ALPHA)) weaponAlpha = in.readByte();
}

// An active weapon of 0 is filled in from the view-weapon model, which still
// tells which weapon is held.
void ClientDataMessage::deriveActiveWeapon(const MessageReader& in) {
    const std::string& name = in.modelName(weaponModel);
    for (const WeaponModel& entry : WEAPON_MODELS) {
        if (name == entry.name) activeWeapon = entry.weapon;
    }
}

// Of the extension bits only the ammunition's high bytes belong to the
// status bar; the view weapon's and the armour's go with their low bytes.
uint32_t ClientDataMessage::keptAmmoHighBits() const {
    uint32_t kept = 0;
    for (int kind = 0; kind < AMMO_KINDS; ++kind) kept |= bits & ammoHighBit(kind);
    return kept;
}

void ClientDataMessage::write(MessageBuffer& out, const MessageWriteState& output) const {
    switch (output.blockView) {
        case BlockView::PLAYER: return writeAsRecorded(out);
        case BlockView::CLEAN_CAMERA: return writeForCamera(out, items & ~POWERUP_ITEMS);
        case BlockView::CAMERA: return writeForCamera(out, items);
    }
}

void ClientDataMessage::writeForCamera(MessageBuffer& out, uint32_t shownItems) const {
    const uint32_t highBits = keptAmmoHighBits();
    out.writeByte(opcode());
    // No view field follows: view height 22, no kick, no view weapon.
    out.writeShort(highBits != 0 ? CLIENT_EXTEND1 : 0);
    if (highBits != 0) out.writeByte(highBits >> 16);
    out.writeLong(shownItems);
    out.writeShort(health);
    for (uint16_t count : ammo) out.writeByte(count & 0xFF);
    out.writeByte(activeWeapon);
    for (int kind = 0; kind < AMMO_KINDS; ++kind) {
        if (highBits & ammoHighBit(kind)) out.writeByte(ammo[kind] >> 8);
    }
}

// A merged position the level's protocol cannot name becomes no model, as
// in entity updates, rather than the model some cut-off number would name.
int32_t ClientDataMessage::writtenWeaponModel() const {
    return weaponModel <= format.modelLimit() ? weaponModel : 0;
}

uint32_t ClientDataMessage::writtenBits(int32_t model) const {
    uint32_t written = bits & ~CLIENT_WEAPON_HIGH;
    if (model > LARGEST_BYTE_MODEL) written |= CLIENT_WEAPON | CLIENT_WEAPON_HIGH;
    if (written & SECOND_EXTENSION_BYTE) written |= CLIENT_EXTEND2;
    if (written & FIRST_EXTENSION_BYTE) written |= CLIENT_EXTEND1;
    return written;
}

// In the order the reading takes them.
void ClientDataMessage::writeAsRecorded(MessageBuffer& out) const {
    const int32_t model = writtenWeaponModel();
    const uint32_t written = writtenBits(model);
    out.writeByte(opcode());
    out.writeShort(written & 0xFFFF);
    writeOptionalByte(out, written, CLIENT_EXTEND1, written >> 16);
    writeOptionalByte(out, written, CLIENT_EXTEND2, written >> 24);
    writeOptionalByte(out, written, CLIENT_VIEW_HEIGHT, viewHeight);
    writeOptionalByte(out, written, CLIENT_IDEAL_PITCH, idealPitch);
    for (int axis = 0; axis < 3; ++axis) {
        writeOptionalByte(out, written, CLIENT_PUNCH_X << axis, punch[axis]);
        writeOptionalByte(out, written, CLIENT_VELOCITY_X << axis, velocity[axis]);
    }
    out.writeLong(items);
    writeOptionalByte(out, written, CLIENT_WEAPON_FRAME, weaponFrame);
    writeOptionalByte(out, written, CLIENT_ARMOR, armor);
    writeOptionalByte(out, written, CLIENT_WEAPON, model);
    out.writeShort(health);
    for (uint16_t count : ammo) out.writeByte(count & 0xFF);
    out.writeByte(recordedActiveWeapon);
    writeExtensions(out, written);
}

void ClientDataMessage::writeExtensions(MessageBuffer& out, uint32_t written) const {
    writeOptionalByte(out, written, CLIENT_WEAPON_HIGH, writtenWeaponModel() >> 8);
    writeOptionalByte(out, written, CLIENT_ARMOR_HIGH, armor >> 8);
    for (int kind = 0; kind < AMMO_KINDS; ++kind) writeOptionalByte(out, written, ammoHighBit(kind), ammo[kind] >> 8);
    writeOptionalByte(out, written, CLIENT_WEAPON_FRAME_HIGH, weaponFrame >> 8);
    writeOptionalByte(out, written, CLIENT_WEAPON_ALPHA, weaponAlpha);
}
