#pragma once

#include <string>
#include <vector>

#include "WireSplitter.h"

// What loading a demo and saving it again must make of its messages, worked
// out from the wire bytes alone, for output generation not having run
// (recorded times written, camera not released):
// set-angles vanish, model numbers become merged positions (with the large
// model forms a 666/999 level needs for positions past 255), every server
// info lists the merged models, player states lose their optional fields,
// views name the camera, each sign-on number gains a camera baseline and
// view in its level's layout, the intermission and finale a view of the
// player. Everything else is unchanged.
class ReencodingOracle {
public:
    // blocks: the whole demo, split into messages (splitDemo).
    explicit ReencodingOracle(const std::vector<std::vector<WireMessage>>& blocks);

    int cameraEntity() const { return camera; }
    // The messages one block must be written as; blocks must be passed in
    // demo order, since model numbers depend on the server infos before them.
    std::vector<Bytes> rewrite(const std::vector<WireMessage>& block);

private:
    void chooseCamera(const std::vector<std::vector<WireMessage>>& blocks);
    void rewriteOne(const WireMessage& message, std::vector<Bytes>& out);
    Bytes serverInfo(const Bytes& in);
    Bytes playerState(const WireMessage& in) const;
    uint8_t activeWeapon(const ClientData& data, const WireLayout& layout) const;
    Bytes entityUpdate(const WireMessage& in) const;
    Bytes baseline(const WireMessage& in) const;
    Bytes largeBaseline(const WireMessage& in) const;
    Bytes cameraBaseline(const WireLayout& layout) const;
    int position(int model, const WireLayout& layout) const;
    int mergedPosition(const std::string& name) const;

    int camera = 0;
    std::vector<std::string> mergedModels;  // of the whole demo
    // Merged positions by model number, as the latest server info set them.
    std::vector<int> remapTable = std::vector<int>(2048, 0);
};
