// Any bytes as the messages of one demo block: parsed, re-encoded, parsed
// again and re-encoded again. The second parse must read the first encoding
// exactly, and give back the first parse's messages plus only what each
// encoding adds by design: a camera baseline and view before every sign-on
// number, and a view after every intermission and finale.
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
#include "messages/FinaleMessage.h"
#include "messages/IntermissionMessage.h"
#include "messages/MessageWriteState.h"
#include "messages/ModelRegistry.h"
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

// Encodes one message in a buffer reused for every message of the input.
Bytes encode(const ServerMessage& message, MessageBuffer& scratch) {
    scratch.clear();
    message.write(scratch);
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
// second parse to leave them as they are, the registry must map every
// position to itself: the merged list again, padded up to the camera's model.
void mapPositionsToThemselves() {
    const std::vector<std::string> merged = ModelRegistry::global().modelNames();
    const int listed = static_cast<int>(merged.size());
    ModelRegistry::global().reset();
    for (int number = 1; number <= std::max(listed, CAMERA_MODEL); ++number) {
        const std::string name = number <= listed ? merged[number - 1] : fillerName(merged, number);
        ModelRegistry::global().registerModel(number, name);
    }
}

bool sameTime(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

std::vector<ExpectedMessage> expectedSecondParse(const std::vector<MessagePtr>& first, MessageBuffer& scratch) {
    const int camera = MessageWriteState::global().cameraEntity;
    std::vector<ExpectedMessage> expected;
    for (const MessagePtr& parsed : first) {
        const ServerMessage& message = *parsed;
        const std::type_info& type = typeid(message);
        if (type == typeid(SignOnNumMessage)) {
            // The camera's baseline is in the layout in effect at its sign-on number.
            const ProtocolFormat& format = static_cast<const SignOnNumMessage&>(message).format;
            const BaselineMessage cameraBaseline(camera, CAMERA_MODEL, format);
            expected.push_back({&typeid(BaselineMessage), encode(cameraBaseline, scratch)});
            expected.push_back({&typeid(SetViewMessage), viewBytes(camera), camera});
        }
        expected.push_back({&type, encode(message, scratch)});
        if (type == typeid(IntermissionMessage) || type == typeid(FinaleMessage)) {
            expected.push_back({&typeid(SetViewMessage), viewBytes(camera), PLAYER_ENTITY});
        }
    }
    return expected;
}

void checkMessages(const DemoBlock& second, const std::vector<ExpectedMessage>& expected,
                   MessageBuffer& scratch) {
    const std::vector<MessagePtr> messages = second.parsedMessages();
    FUZZ_CHECK(messages.size() == expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const ServerMessage& message = *messages[i];
        FUZZ_CHECK(typeid(message) == *expected[i].type);
        FUZZ_CHECK(encode(message, scratch) == expected[i].bytes);
        if (expected[i].viewEntity != NO_VIEW_CHECK) {
            FUZZ_CHECK(static_cast<const SetViewMessage&>(message).parsedEntity == expected[i].viewEntity);
        }
    }
}

const float NO_ANGLES[3] = {0, 0, 0};

// The input's block as read, or none when it holds bytes no client reads.
std::optional<DemoBlock> firstParse(const uint8_t* bytes, int32_t count, const ProtocolFormat& format) {
    try {
        return DemoBlock(bytes, count, NO_ANGLES, format);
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

Bytes encodedBytes(const DemoBlock& block) {
    const MessageBuffer written = block.encoded();
    FUZZ_CHECK(!written.overflowed());
    return Bytes(written.storage.begin(), written.storage.begin() + written.length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (size > static_cast<size_t>(MAX_INPUT)) return -1;
    resetProcessState();
    MessageWriteState::global().writeRecordedTime = true;  // time messages keep their own value
    const ProtocolFormat start = start_formats::selected(data[0]);

    std::optional<DemoBlock> parsed = firstParse(data + 1, static_cast<int32_t>(size - 1), start);
    if (!parsed) return 0;
    const DemoBlock& first = *parsed;
    const Bytes firstEncoding = encodedBytes(first);
    // Taken before the registry is replaced below, which they were read with.
    const std::vector<MessagePtr> firstMessages = first.parsedMessages();

    mapPositionsToThemselves();
    // The second parse starts in the level whose numbers name themselves.
    ParseState secondStart;
    secondStart.format = start;
    secondStart.level = 0;
    DemoBlock second = secondParse(firstEncoding, secondStart);
    // Every message of an encoding ends inside it.
    FUZZ_CHECK(bytesParsed(firstEncoding, secondStart) == second.length);
    FUZZ_CHECK(sameTime(second.time, first.time));
    FUZZ_CHECK(second.intermission == first.intermission);
    // Server info and version messages switch layouts at the same places.
    FUZZ_CHECK(second.protocol == first.protocol);

    // Room for any one message: none outgrows its whole block, bar the few
    // filler names the registry gained above.
    MessageBuffer scratch(static_cast<int32_t>(firstEncoding.size()) + FILLER_ROOM);
    const std::vector<ExpectedMessage> expected = expectedSecondParse(firstMessages, scratch);
    checkMessages(second, expected, scratch);

    Bytes joined;
    for (const ExpectedMessage& message : expected) {
        joined.insert(joined.end(), message.bytes.begin(), message.bytes.end());
    }
    FUZZ_CHECK(encodedBytes(second) == joined);
    return 0;
}
