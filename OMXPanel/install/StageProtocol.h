#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace omx {

// Why the stage helper refused a downloaded build, in the order of its checks.
enum class StageRefusal {
    notUnpacked,
    noApp,
    signatureInvalid,
    otherDeveloper,
    notNotarized,
    notOmbrix,
    notAnnounced,
};

// What the stage helper program (Resources/omx-stage) is asked and answers. It unpacks and
// checks a download in a process of its own, so that the application neither parses the
// archive nor maps the archive and signature libraries:
//   omx-stage stage ARCHIVE STAGE-FOLDER BUILD RUNNING-APP
//     one JSON line on standard output: {"staged": PATH} (exit 0) or {"refused": CODE} (exit 1)
//   omx-stage team FOLDER
//     {"team": ID} (exit 0), or {"team": null} when the signature cannot be read (exit 1)
namespace StageProtocol {

inline const std::string kHelperName = "omx-stage";
inline const std::string kStageCommand = "stage";
inline const std::string kTeamCommand = "team";

using Outcome = std::variant<std::filesystem::path, StageRefusal>;

std::string answerLine(const Outcome& outcome);
// None unless the output is exactly such a line.
std::optional<Outcome> readAnswer(const std::string& output);

std::string teamLine(const std::optional<std::string>& team);
// The outer none: not such an answer; the inner one: the helper could not read the signature.
std::optional<std::optional<std::string>> readTeam(const std::string& output);

}  // namespace StageProtocol
}  // namespace omx
