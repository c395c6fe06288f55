#pragma once

#include <cstdint>

#include "messages/MessageClass.h"
#include "messages/ProtocolFormat.h"

class MessageReader;
class MessageBuffer;

// The recording player's state. In a block that shows the camera it is
// written without any view field, so a client watching from the camera gets
// no view height, view kick or view weapon of the player; the status bar
// fields stay, at their full width. A clean camera also drops the powerups
// from the items, which would tint the client's screen. In a block seen
// through the player's eyes it is written as recorded, field for field, in
// the level's protocol, its view weapon named by its merged model position.
class ClientDataMessage final : public MessageClass<ClientDataMessage, ServerMessage, 15> {
public:
    static constexpr uint32_t CLIENT_VIEW_HEIGHT = 0x0001;
    static constexpr uint32_t CLIENT_IDEAL_PITCH = 0x0002;
    static constexpr uint32_t CLIENT_PUNCH_X = 0x0004;
    static constexpr uint32_t CLIENT_VELOCITY_X = 0x0020;
    static constexpr uint32_t CLIENT_WEAPON_FRAME = 0x1000;
    static constexpr uint32_t CLIENT_ARMOR = 0x2000;
    static constexpr uint32_t CLIENT_WEAPON = 0x4000;
    // Extension bytes, read in every protocol: a byte of bits 16 to 23, and
    // from it a byte of bits 24 to 31.
    static constexpr uint32_t CLIENT_EXTEND1 = 0x8000;
    static constexpr uint32_t CLIENT_WEAPON_HIGH = 0x10000;
    static constexpr uint32_t CLIENT_ARMOR_HIGH = 0x20000;
    static constexpr uint32_t CLIENT_AMMO_HIGH = 0x40000;  // then shells, nails, rockets, cells
    static constexpr uint32_t CLIENT_EXTEND2 = 0x800000;
    static constexpr uint32_t CLIENT_WEAPON_FRAME_HIGH = 0x1000000;
    static constexpr uint32_t CLIENT_WEAPON_ALPHA = 0x2000000;
    static constexpr uint8_t DEFAULT_VIEW_HEIGHT = 22;
    // Invisibility, invulnerability, the biosuit and quad damage: the items
    // a client tints the screen for.
    static constexpr uint32_t POWERUP_ITEMS = 0x00080000 | 0x00100000 | 0x00200000 | 0x00400000;

    explicit ClientDataMessage(MessageReader& in);
    void write(MessageBuffer& out, const MessageWriteState& output) const override;

    uint32_t bits = 0;
    uint8_t idealPitch = 0;
    uint8_t viewHeight = DEFAULT_VIEW_HEIGHT;
    uint8_t punch[3] = {0, 0, 0};
    uint8_t velocity[3] = {0, 0, 0};
    uint32_t items = 0;
    uint16_t weaponFrame = 0;
    uint16_t armor = 0;
    int32_t weaponModel = 0;  // merged model position after reading
    int16_t health = 0;
    // Current ammunition, then shells, nails, rockets, cells; each with the
    // high byte the extension bits carry.
    uint16_t ammo[5] = {0, 0, 0, 0, 0};
    // The weapon the status bar highlights: the recorded one, or where that
    // is 0, the one the view-weapon model tells.
    uint8_t activeWeapon = 0;
    uint8_t recordedActiveWeapon = 0;
    uint8_t weaponAlpha = 0;
    ProtocolFormat format;  // of the level it was read in

private:
    bool has(uint32_t bit) const { return (bits & bit) != 0; }
    void readOptionalByte(MessageReader& in, uint32_t bit, uint8_t& field) const;
    void readHighByte(MessageReader& in, uint32_t bit, uint16_t& field) const;
    void readExtensions(MessageReader& in);
    uint32_t keptAmmoHighBits() const;
    void writeForCamera(MessageBuffer& out, uint32_t shownItems) const;
    void writeAsRecorded(MessageBuffer& out) const;
    void writeExtensions(MessageBuffer& out, uint32_t written) const;
    // The view-weapon model as the level's protocol can name it, 0 beyond.
    int32_t writtenWeaponModel() const;
    // The recorded bits with those that the written model and the
    // extension bytes need.
    uint32_t writtenBits(int32_t model) const;
    void deriveActiveWeapon(const MessageReader& in);
};
