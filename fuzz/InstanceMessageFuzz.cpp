// The single-instance message both ways. Read: a line that decodes is written again as one
// that decodes to the same arguments. Written: arguments (the input cut at NUL bytes) come
// back unchanged when they are UTF-8, and as the same number of arguments in any case.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Check.h"
#include "desktop/InstanceMessage.h"
#include "platform/Utf8.h"

namespace {

void checkWritten(const omx::InstanceMessage& message) {
    const std::string line = message.encode();
    OMX_FUZZ_CHECK(!line.empty() && line.back() == '\n');
    OMX_FUZZ_CHECK(line.find('\n') == line.size() - 1);
    const auto read =
        omx::InstanceMessage::decode(std::string_view(line).substr(0, line.size() - 1));
    OMX_FUZZ_CHECK(read);
    OMX_FUZZ_CHECK(read->arguments.size() == message.arguments.size());
    for (std::size_t i = 0; i < message.arguments.size(); ++i) {
        if (omx::isValidUtf8(message.arguments[i])) {
            OMX_FUZZ_CHECK(read->arguments[i] == message.arguments[i]);
        }
    }
    (void)read->urls();
    (void)read->reopens();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        omx::InstanceMessage message;
        std::size_t start = 0;
        while (start <= text.size()) {
            const auto end = std::min(text.find('\0', start), text.size());
            message.arguments.emplace_back(text.substr(start, end - start));
            start = end + 1;
        }
        checkWritten(message);
        return 0;
    }
    if (const auto message = omx::InstanceMessage::decode(text)) {
        for (const auto& argument : message->arguments)
            OMX_FUZZ_CHECK(omx::isValidUtf8(argument));
        checkWritten(*message);
    }
    return 0;
}
