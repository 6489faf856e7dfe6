/*
 * Unpacks an archive into the stage folder, picks the application folder in it and puts that
 * through checks that stop at the first refusal. The running application supplies what the
 * candidate is measured against: its team, its trusted keys and its identifier. The signature,
 * team and release checks come before the identifier and build are compared, so those values count
 * only for a bundle that has passed them.
 */
#include "install/StageCheck.h"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "install/BundleSignature.h"
#include "install/SelfUpdate.h"
#include "install/ZipUnpacker.h"
#include "platform/Bundle.h"

namespace omx {
namespace fs = std::filesystem;
namespace {

std::vector<std::string> trustedReleaseKeys(const Bundle& bundle) {
    std::vector<std::string> keys;
    const auto value = bundle.infoValue(SelfUpdate::kTrustedReleaseKeysKey);
    // A missing or differently shaped value gives an empty list, and elements that are not strings
    // are skipped.
    if (!value.is_array()) return keys;
    for (const auto& key : value) {
        if (key.is_string()) keys.push_back(key.get<std::string>());
    }
    return keys;
}

// The first entry, in sorted order, that is an application folder.
std::optional<fs::path> applicationIn(const fs::path& stage) {
    std::error_code code;
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(stage, code); !code && it != fs::directory_iterator();
         it.increment(code)) {
        entries.push_back(it->path());
    }
    // A failed read ends the loop early; a partial listing is dropped, since it could change which
    // entry sorts first.
    if (code) return std::nullopt;
    std::sort(entries.begin(), entries.end());
    for (const auto& entry : entries) {
        // symlink_status does not follow links, so neither a linked folder nor a linked info file
        // qualifies.
        if (fs::is_directory(fs::symlink_status(entry, code)) &&
            fs::is_regular_file(fs::symlink_status(Bundle(entry).infoFile(), code))) {
            return entry;
        }
    }
    return std::nullopt;
}

}  // namespace

StageProtocol::Outcome checkStagedUpdate(const fs::path& archive, const fs::path& stage,
                                         std::int64_t build, const fs::path& runningApp) {
    if (!ZipUnpacker::unpack(archive, stage)) return StageRefusal::notUnpacked;
    const auto staged = applicationIn(stage);
    if (!staged) return StageRefusal::noApp;
    if (!BundleSignature::isValid(*staged)) return StageRefusal::signatureInvalid;
    const auto team = BundleSignature::teamID(runningApp);
    // Without the kNotSet test, two unsigned copies would count as the same developer.
    if (!team || *team == BundleSignature::kNotSet || BundleSignature::teamID(*staged) != team) {
        return StageRefusal::otherDeveloper;
    }
    const Bundle running(runningApp);
    if (!BundleSignature::isReleased(*staged, trustedReleaseKeys(running))) {
        return StageRefusal::notNotarized;
    }
    const Bundle candidate(*staged);
    if (candidate.info("CFBundleIdentifier") != running.info("CFBundleIdentifier")) {
        return StageRefusal::notOmbrix;
    }
    // Compared as text: build 42 matches "42" but not "042".
    if (candidate.info("CFBundleVersion") != std::to_string(build)) {
        return StageRefusal::notAnnounced;
    }
    return *staged;
}

}  // namespace omx
