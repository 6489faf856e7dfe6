#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/NotificationCenter.h"

namespace omx {

// The paths a send URL ("ombrix://send?path=...&path=...") carries, in order. Scheme and
// host must be exactly "ombrix" and "send"; only "path" items with a value that is an
// absolute path of valid UTF-8 without NUL remain. Any other URL, or one that does not
// parse, gives none. notUtf8, when given, counts the paths left out for not being UTF-8: the
// file system allows such names, the engine's JSON does not.
std::vector<std::string> sendUrlPaths(std::string_view url, std::size_t* notUtf8 = nullptr);

// Acts on the URLs the application is opened with: each send URL with paths opens the panel
// (unless simple mode is on) and makes one compose request with all of its paths.
class SendUrlHandler {
public:
    static inline const std::string kSource = "finder";
    static inline const std::string kLeftOutTitle = "Some items were left out";

    // What the user is told when items of a send URL were left out for their names.
    static std::string leftOutText(std::size_t count);

    // simpleMode: whether the store's simple mode is on (true, not merely chosen);
    // compose: the store's compose when ready, with the paths and the source; log: the
    // application log, told of paths left out; tell: shows the user leftOutText where they
    // look, with whether the rest of the URL's paths are being sent.
    SendUrlHandler(NotificationCenter& notifications, std::function<bool()> simpleMode,
                   std::function<void(std::vector<std::string>, std::string)> compose,
                   std::function<void(const std::string&)> log = nullptr,
                   std::function<void(const std::string&, bool)> tell = nullptr);

    void open(const std::vector<std::string>& urls) const;

private:
    NotificationCenter& notifications_;
    std::function<bool()> simpleMode_;
    std::function<void(std::vector<std::string>, std::string)> compose_;
    std::function<void(const std::string&)> log_;
    std::function<void(const std::string&, bool)> tell_;
};

}  // namespace omx
