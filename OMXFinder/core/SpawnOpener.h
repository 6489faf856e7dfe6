#pragma once

#include "core/OpenPlan.h"

namespace omxfinder {

// Starts programs with posix_spawn in a session of their own, standard streams on /dev/null,
// the URL as their one argument; the scheme's handler is xdg-open.
class SpawnOpener final : public Opener {
public:
    void launchWith(const std::filesystem::path& application, const std::string& url,
                    std::function<void(bool started)> done) override;
    void launchDefault(const std::string& url) override;
};

}  // namespace omxfinder
