#pragma once

#include <cstdint>

#include "messages/MessageClass.h"

class DemoBlock;
class MessageBuffer;

// The recording player's state. Written without any optional field, so a
// client watching from the camera gets no view height, view kick or view
// weapon of the player; the status bar fields stay.
class ClientDataMessage final : public MessageClass<ClientDataMessage, ServerMessage, 15> {
public:
    static constexpr uint16_t CLIENT_VIEW_HEIGHT = 0x0001;
    static constexpr uint16_t CLIENT_IDEAL_PITCH = 0x0002;
    static constexpr uint16_t CLIENT_PUNCH_X = 0x0004;
    static constexpr uint16_t CLIENT_VELOCITY_X = 0x0020;
    static constexpr uint16_t CLIENT_WEAPON_FRAME = 0x1000;
    static constexpr uint16_t CLIENT_ARMOR = 0x2000;
    static constexpr uint16_t CLIENT_WEAPON = 0x4000;
    static constexpr uint8_t DEFAULT_VIEW_HEIGHT = 22;

    explicit ClientDataMessage(DemoBlock& block);
    void write(MessageBuffer& out) const override;

    uint16_t bits = 0;
    uint8_t idealPitch = 0;
    uint8_t viewHeight = DEFAULT_VIEW_HEIGHT;
    uint8_t punch[3] = {0, 0, 0};
    uint8_t velocity[3] = {0, 0, 0};
    uint32_t items = 0;
    uint8_t weaponFrame = 0;
    uint8_t armor = 0;
    uint8_t weaponModel = 0;  // merged model position after reading
    int16_t health = 0;
    uint8_t currentAmmo = 0;
    uint8_t ammo[4] = {0, 0, 0, 0};
    uint8_t activeWeapon = 0;

private:
    void readOptionalByte(DemoBlock& block, uint16_t bit, uint8_t& field) const;
    void deriveActiveWeapon();
};
