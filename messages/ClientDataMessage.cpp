#include "messages/ClientDataMessage.h"

#include "demo/DemoBlock.h"
#include "messages/ModelRegistry.h"

namespace {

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

}  // namespace

ClientDataMessage::ClientDataMessage(DemoBlock& block) {
    bits = block.readShort();
    readOptionalByte(block, CLIENT_VIEW_HEIGHT, viewHeight);
    readOptionalByte(block, CLIENT_IDEAL_PITCH, idealPitch);
    // The punch and velocity bits of one axis sit next to those of the previous axis.
    for (int axis = 0; axis < 3; ++axis) {
        readOptionalByte(block, static_cast<uint16_t>(CLIENT_PUNCH_X << axis), punch[axis]);
        readOptionalByte(block, static_cast<uint16_t>(CLIENT_VELOCITY_X << axis), velocity[axis]);
    }
    items = block.readLong();
    readOptionalByte(block, CLIENT_WEAPON_FRAME, weaponFrame);
    readOptionalByte(block, CLIENT_ARMOR, armor);
    readOptionalByte(block, CLIENT_WEAPON, weaponModel);
    health = static_cast<int16_t>(block.readShort());
    currentAmmo = block.readByte();
    for (uint8_t& count : ammo) count = block.readByte();
    if (weaponModel != 0) weaponModel = static_cast<uint8_t>(ModelRegistry::global().remapModel(weaponModel));
    activeWeapon = block.readByte();
    if (activeWeapon == 0 && weaponModel != 0) deriveActiveWeapon();
}

void ClientDataMessage::readOptionalByte(DemoBlock& block, uint16_t bit, uint8_t& field) const {
    if (bits & bit) field = block.readByte();
}

// An active weapon of 0 is filled in from the view-weapon model, which still
// tells which weapon is held.
void ClientDataMessage::deriveActiveWeapon() {
    const std::string& name = ModelRegistry::global().modelName(weaponModel);
    for (const WeaponModel& entry : WEAPON_MODELS) {
        if (name == entry.name) activeWeapon = entry.weapon;
    }
}

void ClientDataMessage::write(MessageBuffer& out) const {
    out.writeByte(opcode());
    out.writeShort(0);  // no optional field follows
    out.writeLong(items);
    out.writeShort(health);
    out.writeByte(currentAmmo);
    for (uint8_t count : ammo) out.writeByte(count);
    out.writeByte(activeWeapon);
}
