#include "messages/BaselineMessage.h"

#include "demo/DemoBlock.h"
#include "messages/ModelRegistry.h"

BaselineMessage::BaselineMessage(DemoBlock& block) {
    entity = block.readShort();
    model = block.readByte();
    if (model != 0) model = static_cast<uint8_t>(ModelRegistry::global().remapModel(model));
    frame = block.readByte();
    colormap = block.readByte();
    skin = block.readByte();
    for (int axis = 0; axis < 3; ++axis) {
        origin[axis] = static_cast<int16_t>(block.readShort());
        angles[axis] = block.readByte();
    }
}

BaselineMessage::BaselineMessage(int entity, int model)
    : entity(static_cast<uint16_t>(entity)), model(static_cast<uint8_t>(model)) {}

void BaselineMessage::write(MessageBuffer& out) const {
    out.writeByte(opcode());
    out.writeShort(entity);
    out.writeByte(model);
    out.writeByte(frame);
    out.writeByte(colormap);
    out.writeByte(skin);
    for (int axis = 0; axis < 3; ++axis) {
        out.writeShort(origin[axis]);
        out.writeByte(angles[axis]);
    }
}
