#pragma once

#include <chrono>

#include "core/OpenPlan.h"

namespace omxfinder {

// Hands the URL over the application's socket, starts the application with posix_spawn in a
// session of its own (standard streams on /dev/null), and leaves the URL to xdg-open when
// the application cannot be reached.
class SpawnOpener final : public Opener {
public:
    // Long enough for a first start that shows a dialog before it listens.
    static constexpr std::chrono::milliseconds kStartTimeout{30000};

    bool deliver(const std::string& url, const std::function<bool()>& start) override;
    bool start(const std::filesystem::path& application) override;
    void launchDefault(const std::string& url) override;
};

}  // namespace omxfinder
