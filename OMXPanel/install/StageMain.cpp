// omx-stage: unpacks and checks a downloaded build for the application, in a process of its
// own (see StageProtocol.h for what it is asked and answers).
#include <charconv>
#include <cstdio>
#include <exception>
#include <string>

#include "install/BundleSignature.h"
#include "install/StageCheck.h"
#include "install/StageProtocol.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: omx-stage stage ARCHIVE STAGE-FOLDER BUILD RUNNING-APP\n"
                 "       omx-stage team FOLDER\n");
    return 2;
}

std::optional<std::int64_t> buildNumber(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

int answer(const std::string& line, int status) {
    if (std::fputs(line.c_str(), stdout) < 0 || std::fflush(stdout) != 0) return 3;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace omx;
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == StageProtocol::kStageCommand && argc == 6) {
            const auto build = buildNumber(argv[4]);
            if (!build) return usage();
            const auto outcome = checkStagedUpdate(argv[2], argv[3], *build, argv[5]);
            return answer(StageProtocol::answerLine(outcome),
                          std::holds_alternative<std::filesystem::path>(outcome) ? 0 : 1);
        }
        if (command == StageProtocol::kTeamCommand && argc == 3) {
            const auto team = BundleSignature::teamID(argv[2]);
            return answer(StageProtocol::teamLine(team), team ? 0 : 1);
        }
    } catch (const std::exception& error) {
        // No answer line: the application tells the user the download could not be checked.
        std::fprintf(stderr, "omx-stage: %s\n", error.what());
        return 3;
    }
    return usage();
}
