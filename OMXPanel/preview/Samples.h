#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "preview/SamplePlatform.h"

namespace omx {

// The sample state of each layout-preview scenario: a store made the ordinary way on the
// sample platform, then given, as the engine would report them, a busy list of five transfers,
// one incoming request, four contacts and the scenario's own layer on top.
namespace Samples {

// The sample identities; addresses in a domain reserved for examples.
inline constexpr const char* kUser = "jordan.avery.quinn.lee.moss@east-harbor.example";
inline constexpr const char* kPersonA = "annika.lindqvist-bergstrom@east-harbor.example";
inline constexpr const char* kPersonALabel = "Annika Lindqvist-Bergstrom (Research)";
inline constexpr const char* kPersonB = "fischer@example.org";
inline constexpr const char* kPersonBLabel = "Fischer";
inline constexpr const char* kPersonC = "accountant@example.org";
inline constexpr const char* kPersonD = "carmen@example.org";
inline constexpr const char* kPersonE = "eve@example.org";
inline constexpr const char* kDeviceName = "Front office MacBook Pro";
inline constexpr const char* kClaimToken = "jqz";

// A new store in the scenario's sample state, at the fixed instant, drawn at this level on a
// screen of this height (none: the real one). An unknown scenario gets the main list.
std::unique_ptr<Sample::World> fixture(std::string_view scenario, double level,
                                       std::optional<double> screenHeight);

// The sample records in the engine's wire form.
nlohmann::json transfers(double now);
nlohmann::json request();
nlohmann::json contacts();
nlohmann::json sendIntent();
nlohmann::json hub(bool configured);

}  // namespace Samples
}  // namespace omx
