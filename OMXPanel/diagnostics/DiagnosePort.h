#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Probe.h"

namespace omx {

// What the self-diagnosis sheet reads of the application state, in plain values.
struct DiagnoseInput {
    // "Checking this computer..." until the check's findings came.
    bool checking = true;
    std::vector<DiagnoseItem> items;
    std::string summary;
    bool ok = true;
    // What "Copy details" copies.
    std::string details;

    bool operator==(const DiagnoseInput&) const = default;
};

// What the self-diagnosis sheet does to the application state.
struct DiagnoseActions {
    std::function<void()> runAgain;
    std::function<void()> close;
};

}  // namespace omx
