#pragma once

#include <cstdint>
#include <filesystem>

#include "install/StageProtocol.h"

namespace omx {

// What the stage helper does with a download: unpacks the archive into the (existing, empty)
// stage folder and checks that the first application folder in it is a valid copy of the
// running application, signed by the same developer, released, and of the announced build.
// Leaves the stage folder as it is; the application removes it after a refusal.
StageProtocol::Outcome checkStagedUpdate(const std::filesystem::path& archive,
                                         const std::filesystem::path& stage, std::int64_t build,
                                         const std::filesystem::path& runningApp);

}  // namespace omx
