#pragma once

#include <cstdint>

class ModelRegistry;
class TimeClock;

constexpr int CAMERA_ENTITY = 449;  // default entity that carries the camera
constexpr int CAMERA_MODEL = 10;    // model its baseline gives it
constexpr int PLAYER_ENTITY = 1;    // the recording player

// What a block of an output shows, which decides how its recorded player
// state is written and what of the player's own screen it keeps.
enum class BlockView : uint8_t {
    CAMERA,        // the camera: the player state without its view fields
    CLEAN_CAMERA,  // the same, and without what only the recording player saw
    PLAYER,        // the recording player's eyes: the player state as recorded
};

// How the messages of one output are written: an output demo, a saved copy
// or the frames of a live client. Its writer owns it and sets the views
// level by level; the messages only read it.
struct MessageWriteState {
    // The merged model list of the demo the messages come from, which server
    // infos list; without one they list no models.
    const ModelRegistry* models = nullptr;
    // The clock time messages write, owned by the output or the live session
    // that writes them; none: they write the time they were recorded with.
    TimeClock* clock = nullptr;
    // The entity every camera write uses: CAMERA_ENTITY unless the demo
    // already uses that number (see chooseCameraEntity).
    int cameraEntity = CAMERA_ENTITY;
    // The entity that the set-view of each sign-on stage names, and the one
    // that the recorded set-view messages name.
    int signOnView = CAMERA_ENTITY;
    int recordedView = CAMERA_ENTITY;
    // A model that server infos list after the demo's own, at the merged
    // list's next position: what a live client is shown besides the demo
    // needs it. Outputs list none, so they stay as the demo makes them.
    const char* appendedModel = nullptr;
    // What the block being written shows; its writer sets it block by block.
    BlockView blockView = BlockView::CAMERA;
};
