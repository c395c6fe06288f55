#include "jobs/CameraShot.h"

#include "messages/TextMessage.h"

void CameraShot::write(MessageBuffer& out) const {
    camera.write(out);
    if (!command.empty()) StuffTextMessage(command).write(out);
}
