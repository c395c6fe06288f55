#pragma once

#include <string>

#include "messages/EntityUpdateMessage.h"

// The message an output adds to a filmed block: the camera entity's update
// and, where the zoom changes, the console command after it, written as one.
class CameraShot final : public ServerMessage {
public:
    CameraShot(EntityUpdateMessage camera, std::string command)
        : camera(std::move(camera)), command(std::move(command)) {}
    void write(MessageBuffer& out, const MessageWriteState& output) const override;
    MessagePtr clone() const override { return std::make_unique<CameraShot>(*this); }

    EntityUpdateMessage camera;
    std::string command;  // "" for none
};
