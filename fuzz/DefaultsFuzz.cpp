// The defaults file as the application finds it on disk: whatever it holds, each key's type
// and typed value agree, a file that is not a JSON object is kept aside byte for byte, and
// after a change a new reader sees every value as it was.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "Check.h"
#include "Sandbox.h"
#include "platform/Defaults.h"
#include "platform/JsonParse.h"

namespace {

using omx::Defaults;
using Type = Defaults::Type;
using nlohmann::json;

void write(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a reader answers for key, as one JSON value; null for absent.
json seen(const Defaults& defaults, const std::string& key) {
    const Type type = defaults.type(key);
    OMX_FUZZ_CHECK(defaults.boolean(key).has_value() == (type == Type::boolean));
    OMX_FUZZ_CHECK(defaults.integer(key).has_value() == (type == Type::integer));
    OMX_FUZZ_CHECK(defaults.real(key).has_value() == (type == Type::real));
    OMX_FUZZ_CHECK(defaults.text(key).has_value() == (type == Type::text));
    OMX_FUZZ_CHECK(defaults.dictionary(key).has_value() == (type == Type::dictionary));
    OMX_FUZZ_CHECK(defaults.has(key) == (type != Type::absent));
    switch (type) {
        case Type::absent:
            return nullptr;
        case Type::boolean:
            return *defaults.boolean(key);
        case Type::integer:
            return *defaults.integer(key);
        case Type::real:
            return *defaults.real(key);
        case Type::text:
            return *defaults.text(key);
        case Type::dictionary:
            return *defaults.dictionary(key);
        case Type::other:
            return "other";
    }
    return nullptr;
}

// A number that JSON cannot write (one beyond the double range reads as infinite) does not
// come back; everything else does.
bool writable(const json& value) {
    if (value.is_number_float()) return std::isfinite(value.get<double>());
    if (value.is_structured()) {
        for (const auto& element : value) {
            if (!writable(element)) return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const omx::fuzz::Sandbox sandbox;
    const auto file = sandbox.path() / "defaults.json";
    const auto aside = sandbox.path() / "defaults.json.unreadable";
    std::filesystem::remove(file);
    std::filesystem::remove(aside);
    write(file, data, size);

    const json parsed = omx::parseJson(std::string_view(reinterpret_cast<const char*>(data), size))
                            .value_or(json());
    omx::JsonFileDefaults defaults(file);
    if (!parsed.is_object()) {
        OMX_FUZZ_CHECK(contents(aside) == std::string(reinterpret_cast<const char*>(data), size));
        OMX_FUZZ_CHECK(!std::filesystem::exists(file));
        return 0;
    }
    json before = json::object();
    for (const auto& [key, value] : parsed.items())
        before[key] = seen(defaults, key);

    defaults.setText("fuzz.written", "yes");
    omx::JsonFileDefaults again(file);
    for (const auto& [key, value] : parsed.items()) {
        if (key == "fuzz.written" || !writable(value)) continue;
        OMX_FUZZ_CHECK(seen(again, key) == before[key]);
    }
    OMX_FUZZ_CHECK(again.text("fuzz.written") == "yes");
    return 0;
}
