#pragma once

#include <bitset>

#include "demo/DemoBlock.h"
#include "messages/MessageVisitor.h"

// The entity numbers of a demo, as far as choosing the camera's needs them:
// shown every message of the demo, it tells the entity number the camera is
// written with. That is normally CAMERA_ENTITY, but never a number the demo
// itself uses for something else. A demo whose view entity is already at or
// above CAMERA_ENTITY (for instance one written by this program) keeps that
// view entity as the camera.
class EntityCensus : public MessageVisitor {
public:
    void visit(const ServerMessage& message) override;
    void visitUpdate(const EntityUpdateMessage& update) override;
    int cameraEntity() const;
    // The first of count consecutive numbers that the demo leaves free, none
    // of them the camera's, within the numbers the clients keep; 0 for none.
    int freeRun(int count, int camera) const;

private:
    static constexpr int LARGEST_WIRE_ENTITY = 0xFFFF;  // entity numbers travel in 16-bit fields

    void countEntity(int entity);
    int firstUnused() const;

    bool usesCameraEntity = false;
    int largestEntity = 0;
    int largestHighView = -1;  // largest view entity >= CAMERA_ENTITY, -1 for none
    std::bitset<LARGEST_WIRE_ENTITY + 1> used;
};

// Entity numbers that live editing draws with besides the demo.
constexpr int OVERLAY_ENTITY_COUNT = 96;

// The census of a loaded demo's blocks, read again.
int chooseCameraEntity(const BlockList& blocks);
