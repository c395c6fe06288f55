#pragma once

#include <cstdint>

#include "messages/ProtocolFormat.h"

class MessageReader;
class MessageBuffer;

// The state a baseline or a static entity gives an entity: model, frame,
// colours, skin, origin and angles, and in the long forms (opcodes 42 and
// 43) the bits that widen model and frame and add alpha and scale.
struct EntityState {
    static constexpr uint8_t LARGE_MODEL = 0x01;
    static constexpr uint8_t LARGE_FRAME = 0x02;
    static constexpr uint8_t HAS_ALPHA = 0x04;
    static constexpr uint8_t HAS_SCALE = 0x08;

    // Reads the state; a model number becomes its merged model position.
    void read(MessageReader& in, bool longForm);
    // The long form is needed when it was read so, or when the merged model
    // position needs two bytes.
    bool needsLongForm(bool readLongForm) const;
    void write(MessageBuffer& out, bool longForm) const;

    uint8_t bits = 0;
    int32_t model = 0;  // merged model position, 0 for none
    uint16_t frame = 0;
    uint8_t colormap = 0;
    uint8_t skin = 0;
    int32_t origin[3] = {0, 0, 0};  // raw coordinates of the protocol
    int32_t angles[3] = {0, 0, 0};  // raw pitch, yaw, roll of the protocol
    uint8_t alpha = 0;
    uint8_t scale = 0;
    ProtocolFormat format;

private:
    int32_t writtenModel() const;
};
