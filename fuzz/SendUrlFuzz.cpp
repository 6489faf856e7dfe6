// The send-URL reader on arbitrary text: what it keeps are absolute UTF-8 paths without NUL,
// and a URL written back from them, every byte percent-encoded, reads as the same paths.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Check.h"
#include "app/SendUrl.h"
#include "platform/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view url(reinterpret_cast<const char*>(data), size);
    const auto paths = omx::sendUrlPaths(url);
    std::string written = "ombrix://send";
    char separator = '?';
    for (const auto& path : paths) {
        OMX_FUZZ_CHECK(path.starts_with('/'));
        OMX_FUZZ_CHECK(path.find('\0') == std::string::npos);
        OMX_FUZZ_CHECK(omx::isValidUtf8(path));
        written += separator;
        written += "path=";
        separator = '&';
        for (const unsigned char c : path) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            written += '%';
            written += kHex[c >> 4];
            written += kHex[c & 15];
        }
    }
    if (!paths.empty()) OMX_FUZZ_CHECK(omx::sendUrlPaths(written) == paths);
    return 0;
}
