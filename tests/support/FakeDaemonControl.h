#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/DaemonControl.h"

namespace omx::test {

// Records starts and stops in one list, in order: "start", "kill 123", "kill" (no pid).
class FakeDaemonControl final : public DaemonControl {
public:
    bool listening() override {
        ++probes;
        return listens;
    }
    void start() override { calls.push_back("start"); }
    void kill(std::optional<std::int64_t> pid) override {
        calls.push_back(pid ? "kill " + std::to_string(*pid) : "kill");
    }

    std::optional<std::string> folderProblem() override { return problem; }

    bool listens = false;
    std::optional<std::string> problem;
    int probes = 0;
    std::vector<std::string> calls;
};

}  // namespace omx::test
