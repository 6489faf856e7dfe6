// Every record decoder on arbitrary JSON: the first byte picks the record (RecordTypes.h), the
// rest is the JSON text. A record decodes the same way alone and as the element of a list, and
// the rows made of the copy-job and shared-folder records take any numbers they hold.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

#include "Check.h"
#include "RecordTypes.h"
#include "engine/Decode.h"
#include "platform/JsonParse.h"
#include "shared/CopyJobs.h"
#include "shared/SharedFoldersModel.h"

namespace {

using omx::Json;

template <class R>
void render(const R&) {}

void render(const omx::DownloadJobInfo& job) {
    (void)omx::copyJobRow(job);
    (void)omx::copyJobsView({job}, job.hostName);
}

void render(const omx::UnlockRequest& request) {
    (void)omx::unlockBoxText(request);
}

void render(const omx::SharedStatus& status) {
    const auto blocked = status.blocked.value_or(std::vector<omx::LockedDevice>{});
    for (const auto& folder : status.shares) {
        (void)omx::folderRow(folder, blocked, {});
        for (const auto& device : folder.lockedDevices.value_or(blocked)) {
            for (const std::int64_t elapsed : {std::int64_t{0}, INT64_MAX, INT64_MIN}) {
                (void)omx::lockoutText(device, folder.name, elapsed);
            }
        }
    }
    (void)omx::anyCountdown(status.shares, blocked);
}

template <class R>
void decodeOne(const Json& value) {
    const auto record = omx::decode<R>(value);
    if (record) render(*record);
    const auto listed = omx::decodeEach<R>(Json::array({value}));
    OMX_FUZZ_CHECK(listed.size() == (record ? 1u : 0u));
    if constexpr (std::equality_comparable<R>) {
        if (record) OMX_FUZZ_CHECK(listed.front() == *record);
    }
    if (value.is_array()) (void)omx::decodeEach<R>(value);
}

template <std::size_t... I>
void decodeAs(std::size_t index, const Json& value, std::index_sequence<I...>) {
    ((index == I ? decodeOne<std::tuple_element_t<I, omx::fuzz::Records>>(value) : void()), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    constexpr std::size_t count = std::tuple_size_v<omx::fuzz::Records>;
    // As the engine's lines are read: deep nesting is refused before any decoder sees it.
    const auto value =
        omx::parseJson(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    if (!value) return 0;
    decodeAs(data[0] % count, *value, std::make_index_sequence<count>{});
    return 0;
}
