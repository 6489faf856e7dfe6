// The desktop-entry reader. Arbitrary text: every value, boolean and Exec split is read. And
// written: a value (the input's first part, up to a NUL) escaped into a file reads back as
// itself, and arguments (the other parts) quoted into an Exec value split back into themselves.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Check.h"
#include "desktop/DesktopEntry.h"

namespace {

using omx::DesktopEntry;

std::vector<std::string> parts(std::string_view text) {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = std::min(text.find('\0', start), text.size());
        result.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

void checkWritten(std::string_view text) {
    auto values = parts(text);
    const std::string value = values.front();
    const std::vector<std::string> arguments(values.begin() + 1, values.end());

    std::string exec;
    for (const auto& argument : arguments) {
        if (!exec.empty()) exec += ' ';
        exec += DesktopEntry::quoteExecArgument(argument);
    }
    const auto entry = DesktopEntry::parse("[Desktop Entry]\nName=" + DesktopEntry::escape(value) +
                                           "\nExec=" + DesktopEntry::escape(exec) + "\n");
    OMX_FUZZ_CHECK(entry.value("Name") == value);
    OMX_FUZZ_CHECK(entry.value("Exec") == exec);
    OMX_FUZZ_CHECK(DesktopEntry::execArguments(exec) == arguments);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        checkWritten(text);
        return 0;
    }
    const auto entry = DesktopEntry::parse(std::string(text));
    for (const char* key :
         {"Name", "Exec", "Type", "Hidden", "NoDisplay", "MimeType",
          DesktopEntry::kBundleIdentifierKey.c_str(), DesktopEntry::kBundlePathKey.c_str()}) {
        if (const auto value = entry.value(key)) (void)DesktopEntry::execArguments(*value);
        (void)entry.boolean(key);
    }
    return 0;
}
