// Any bytes as the messages of one demo block: parsed, re-encoded, parsed
// again and re-encoded again. The second parse must read the first encoding
// exactly, and give back the first parse's messages plus only what each
// encoding adds by design: a camera baseline and view before every sign-on
// number, and a view after every intermission and finale. A server info is
// written with its own level's view of the merged model list, which names
// the level's world wherever another level's model stands; after it, the
// second parse reads those numbers as the world's, as a client does.
//
// Input: a selector byte naming the wire layout both parses start in (see
// StartFormats.h), then the block's message bytes. Bytes no client reads
// refuse the first parse; the encoding made from what was read must never be
// refused.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "demo/DemoBlock.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/StartFormats.h"
#include "messages/BaselineMessage.h"
#include "messages/BlockRefusal.h"
#include "messages/EntityUpdateMessage.h"
#include "messages/StaticEntityMessage.h"
#include "messages/FinaleMessage.h"
#include "messages/IntermissionMessage.h"
#include "messages/MessageWriteState.h"
#include "messages/ModelRegistry.h"
#include "messages/ServerInfoMessage.h"
#include "messages/SetViewMessage.h"
#include "messages/SignOnNumMessage.h"
#include "support/ParsedLength.h"
#include "support/ProcessState.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int32_t MAX_INPUT = 1 << 20;  // far above any block a client records
constexpr int NO_VIEW_CHECK = -1;
constexpr int32_t FILLER_ROOM = 1024;

// One message the second parse must yield: its class, its encoding, and for a
// view message the entity it was read with.
struct ExpectedMessage {
    const std::type_info* type;
    Bytes bytes;
    int viewEntity = NO_VIEW_CHECK;
};

// As an output writes: time messages keep their own value, and every view
// and server info is written as a demo's would be, with the given model list.
MessageWriteState outputWriting(const ModelRegistry& models) {
    MessageWriteState writing;
    writing.models = &models;
    return writing;
}

// Encodes one message in a buffer reused for every message of the input.
Bytes encode(const ServerMessage& message, MessageBuffer& scratch, const MessageWriteState& writing) {
    scratch.clear();
    message.write(scratch, writing);
    FUZZ_CHECK(!scratch.overflowed());
    return Bytes(scratch.storage.begin(), scratch.storage.begin() + scratch.length);
}

Bytes viewBytes(int entity) {
    MessageBuffer out(3);
    SetViewMessage::writeView(out, entity);
    return Bytes(out.storage.begin(), out.storage.begin() + out.length);
}

// A model name that no server info of the block listed.
std::string fillerName(const std::vector<std::string>& merged, int number) {
    std::string name = "*filler" + std::to_string(number);
    while (std::find(merged.begin(), merged.end(), name) != merged.end()) name += '*';
    return name;
}

// Model numbers in the first encoding are already merged positions. For the
// second parse to leave them as they are, its registry must map every
// position to itself: the merged list again, padded up to the camera's model.
ModelRegistry positionsToThemselves(const ModelRegistry& first) {
    const std::vector<std::string>& merged = first.modelNames();
    const int listed = static_cast<int>(merged.size());
    ModelRegistry identity;
    for (int number = 1; number <= std::max(listed, CAMERA_MODEL); ++number) {
        const std::string name = number <= listed ? merged[number - 1] : fillerName(merged, number);
        identity.registerModel(number, name);
    }
    return identity;
}

bool sameTime(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// A merged position as the second parse reads it back: through the level
// whose list was written last, or unchanged before any. A position past what
// the message's protocol can name was written as no model, and a level's
// table can still hold such a position for a number it did not list itself.
int32_t readBackPosition(int32_t position, const ProtocolFormat& format, const ModelRegistry& readBack) {
    return position != 0 && position <= format.modelLimit() ? readBack.remapModel(position) : 0;
}

// The model numbers of a message as the second parse reads them: through
// the remap that the server infos before it in the block have left. A player
// state's view weapon is not written, so its number needs no reading back.
MessagePtr asReadAgain(const ServerMessage& message, const ModelRegistry& readBack) {
    MessagePtr copy = message.clone();
    if (auto* baseline = dynamic_cast<BaselineMessage*>(copy.get())) {
        baseline->state.model = readBackPosition(baseline->state.model, baseline->state.format, readBack);
    } else if (auto* statics = dynamic_cast<StaticEntityMessage*>(copy.get())) {
        statics->state.model = readBackPosition(statics->state.model, statics->state.format, readBack);
    } else if (auto* update = dynamic_cast<EntityUpdateMessage*>(copy.get())) {
        update->model = readBackPosition(update->model, update->format, readBack);
    }
    return copy;
}

// A server info as the second parse registers the list it was written with,
// as long as the merged list was then and as its protocol can name.
void registerAsWritten(const ServerInfoMessage& info, size_t mergedWhenWritten, const ModelRegistry& writtenWith,
                       ModelRegistry& readBack) {
    const std::vector<std::string> written = writtenWith.levelModelNames(info.modelPositions);
    const size_t limit = static_cast<size_t>(ProtocolFormat{info.protocol, info.protocolFlags}.modelLimit());
    const size_t count = std::min({written.size(), mergedWhenWritten, limit});
    readBack.beginLevel();
    for (size_t i = 0; i < count; ++i) readBack.registerModel(static_cast<int>(i) + 1, written[i]);
}

// readBack: the registry as the second parse starts with it; merged: the
// length of the merged list when the first encoding was written.
std::vector<ExpectedMessage> expectedSecondParse(const std::vector<MessagePtr>& first, ModelRegistry readBack,
                                                 size_t merged, MessageBuffer& scratch, const MessageWriteState& writing) {
    const int camera = writing.cameraEntity;
    std::vector<ExpectedMessage> expected;
    for (const MessagePtr& parsed : first) {
        const ServerMessage& message = *parsed;
        const std::type_info& type = typeid(message);
        if (type == typeid(SignOnNumMessage)) {
            // The camera's baseline is in the layout in effect at its sign-on number.
            const ProtocolFormat& format = static_cast<const SignOnNumMessage&>(message).format;
            const BaselineMessage cameraBaseline(camera, readBack.remapModel(CAMERA_MODEL), format);
            expected.push_back({&typeid(BaselineMessage), encode(cameraBaseline, scratch, writing)});
            expected.push_back({&typeid(SetViewMessage), viewBytes(camera), camera});
        }
        if (type == typeid(ServerInfoMessage)) {
            registerAsWritten(static_cast<const ServerInfoMessage&>(message), merged, *writing.models, readBack);
        }
        expected.push_back({&type, encode(*asReadAgain(message, readBack), scratch, writing)});
        if (type == typeid(IntermissionMessage) || type == typeid(FinaleMessage)) {
            expected.push_back({&typeid(SetViewMessage), viewBytes(camera), PLAYER_ENTITY});
        }
    }
    return expected;
}

void checkMessages(const DemoBlock& second, const std::vector<ExpectedMessage>& expected, MessageBuffer& scratch,
                   const MessageWriteState& writing) {
    const std::vector<MessagePtr> messages = second.parsedMessages(writing.models);
    FUZZ_CHECK(messages.size() == expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const ServerMessage& message = *messages[i];
        FUZZ_CHECK(typeid(message) == *expected[i].type);
        FUZZ_CHECK(encode(message, scratch, writing) == expected[i].bytes);
        if (expected[i].viewEntity != NO_VIEW_CHECK) {
            FUZZ_CHECK(static_cast<const SetViewMessage&>(message).parsedEntity == expected[i].viewEntity);
        }
    }
}

const float NO_ANGLES[3] = {0, 0, 0};

// The input's block as read, or none when it holds bytes no client reads.
std::optional<DemoBlock> firstParse(const uint8_t* bytes, int32_t count, ParseState state) {
    try {
        return DemoBlock(bytes, count, NO_ANGLES, state);
    } catch (const BlockRefusal&) {
        return std::nullopt;
    }
}

// Everything written was read first, so a refusal here is a finding.
DemoBlock secondParse(const Bytes& encoding, ParseState state) {
    try {
        return DemoBlock(encoding.data(), static_cast<int32_t>(encoding.size()), NO_ANGLES, state);
    } catch (const BlockRefusal& refusal) {
        std::fprintf(stderr, "second parse: %s\n", refusal.what());
        fuzzCheckFailed("the first encoding is read without refusal", __FILE__, __LINE__);
    }
}

Bytes encodedBytes(const DemoBlock& block, const MessageWriteState& writing) {
    const MessageBuffer written = block.encoded(writing);
    FUZZ_CHECK(!written.overflowed());
    return Bytes(written.storage.begin(), written.storage.begin() + written.length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (size > static_cast<size_t>(MAX_INPUT)) return -1;
    resetProcessState();
    const ProtocolFormat start = start_formats::selected(data[0]);

    ModelRegistry firstModels;
    ParseState firstStart;
    firstStart.format = start;
    firstStart.merging = &firstModels;
    firstStart.models = &firstModels;
    std::optional<DemoBlock> parsed = firstParse(data + 1, static_cast<int32_t>(size - 1), firstStart);
    if (!parsed) return 0;
    const DemoBlock& first = *parsed;
    const Bytes firstEncoding = encodedBytes(first, outputWriting(firstModels));
    const std::vector<MessagePtr> firstMessages = first.parsedMessages(&firstModels);

    const size_t merged = firstModels.modelNames().size();
    ModelRegistry secondModels = positionsToThemselves(firstModels);
    const ModelRegistry readBack = secondModels;
    // The second parse starts in the level whose numbers name themselves.
    ParseState secondStart;
    secondStart.format = start;
    secondStart.level = 0;
    secondStart.merging = &secondModels;
    secondStart.models = &secondModels;
    DemoBlock second = secondParse(firstEncoding, secondStart);
    // Every message of an encoding ends inside it; a count that merges nothing.
    ParseState counting = secondStart;
    counting.merging = nullptr;
    FUZZ_CHECK(bytesParsed(firstEncoding, counting) == second.length());
    // Through the player's eyes and from a clean camera, the encoding reads
    // back whole too.
    for (const BlockView view : {BlockView::PLAYER, BlockView::CLEAN_CAMERA}) {
        MessageWriteState shown = outputWriting(firstModels);
        shown.blockView = view;
        const Bytes shownEncoding = encodedBytes(first, shown);
        FUZZ_CHECK(bytesParsed(shownEncoding, counting) == static_cast<int32_t>(shownEncoding.size()));
    }
    FUZZ_CHECK(sameTime(second.time, first.time));
    FUZZ_CHECK(second.intermission == first.intermission);
    // Server info and version messages switch layouts at the same places.
    FUZZ_CHECK(second.protocol == first.protocol);

    // Room for any one message: none outgrows its whole block, bar the few
    // filler positions the registry gained above, which a server info fills
    // with its world's name, no longer than the block.
    const int32_t encoded = static_cast<int32_t>(firstEncoding.size());
    MessageBuffer scratch(encoded * (CAMERA_MODEL + 1) + FILLER_ROOM);
    const MessageWriteState writing = outputWriting(secondModels);
    const std::vector<ExpectedMessage> expected = expectedSecondParse(firstMessages, readBack, merged, scratch, writing);
    checkMessages(second, expected, scratch, writing);

    Bytes joined;
    for (const ExpectedMessage& message : expected) {
        joined.insert(joined.end(), message.bytes.begin(), message.bytes.end());
    }
    FUZZ_CHECK(encodedBytes(second, writing) == joined);
    return 0;
}
