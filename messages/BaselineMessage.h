#pragma once

#include <cstdint>

#include "messages/MessageClass.h"

class DemoBlock;
class MessageBuffer;

// The state an entity starts from, before any update.
class BaselineMessage final : public MessageClass<BaselineMessage, ServerMessage, 22> {
public:
    // Reads the baseline; a model number becomes its merged model position.
    explicit BaselineMessage(DemoBlock& block);
    // An entity with the given model at the origin, all else zero.
    BaselineMessage(int entity, int model);
    void write(MessageBuffer& out) const override;

    uint16_t entity = 0;
    uint8_t model = 0;
    uint8_t frame = 0;
    uint8_t colormap = 0;
    uint8_t skin = 0;
    int16_t origin[3] = {0, 0, 0};
    uint8_t angles[3] = {0, 0, 0};  // pitch, yaw, roll
};
