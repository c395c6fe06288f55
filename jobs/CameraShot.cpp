/*
 * Encodes both parts back to back, skipping the command when empty.
 */
#include "jobs/CameraShot.h"

#include "messages/TextMessage.h"

void CameraShot::write(MessageBuffer& out, const MessageWriteState& output) const {
    camera.write(out, output);
    if (!command.empty()) StuffTextMessage(command).write(out, output);
}
