/*
 * Holds scheduled sends and their schedules as value records that carry their own JSON field
 * tables. ScheduledJob nests a ScheduleInfo, which in turn holds an optional start, repeat rule
 * and window. The two levels differ in strictness: the schedule's parts name required keys, while
 * the job marks everything but its id as lenient.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Decode.h"

namespace omx {

// A schedule as the engine reports it back.
struct ScheduleInfo {
    // How a send recurs. summary() treats any value of every other than "day" as weekly.
    struct Repeat {
        std::string every;                              // "day" or "week"
        std::string at;                                 // "HH:MM"
        // Read only for weekly rules; when absent or empty, summary() names no days.
        std::optional<std::vector<std::int64_t>> days;  // 0 Sunday to 6 Saturday

        bool operator==(const Repeat&) const = default;

        static constexpr auto fields() {
            using namespace wire;
            return std::tuple{
                required("every", &Repeat::every),
                required("at", &Repeat::at),
                optional("days", &Repeat::days),
            };
        }
    };

    // Hours of the day within which the send may run.
    struct Window {
        // Kept as text and shown unchanged by summary(); nothing here checks the format or that
        // start comes before end.
        std::string start;
        std::string end;

        bool operator==(const Window&) const = default;

        static constexpr auto fields() {
            using namespace wire;
            return std::tuple{
                required("start", &Window::start),
                required("end", &Window::end),
            };
        }
    };

    // An instant that summary() shows only when there is no repeat.
    std::optional<double> startAt;
    std::optional<Repeat> repeat;
    std::optional<Window> window;

    bool operator==(const ScheduleInfo&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            optional("startAt", &ScheduleInfo::startAt),
            optional("repeat", &ScheduleInfo::repeat),
            optional("window", &ScheduleInfo::window),
        };
    }
};

// A scheduled send. Decoded leniently: only "id" can fail it.
struct ScheduledJob {
    std::string id;
    std::string email;
    std::optional<std::string> label;
    // Unlike the other texts this does not start empty, so a job built without a state is
    // "active".
    std::string state = "active";
    std::optional<double> nextRunAt;
    std::optional<double> lastRunAt;
    std::int64_t runs = 0;
    std::int64_t attempts = 0;
    std::optional<std::string> lastError;
    bool running = false;
    // Its repeat and window have required keys of their own, but since the schedule is lenient a
    // bad one cannot cost the whole job.
    std::optional<ScheduleInfo> schedule;
    bool awaitingApproval = false;
    std::optional<std::string> files;

    bool operator==(const ScheduledJob&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        using J = ScheduledJob;
        // Making another entry required would let one bad value fail the entire job.
        return std::tuple{
            required("id", &J::id),
            lenient("email", &J::email),
            lenient("label", &J::label),
            lenient("state", &J::state),
            lenient("nextRunAt", &J::nextRunAt),
            lenient("lastRunAt", &J::lastRunAt),
            lenient("runs", &J::runs),
            lenient("attempts", &J::attempts),
            lenient("lastError", &J::lastError),
            lenient("running", &J::running),
            lenient("schedule", &J::schedule),
            lenient("awaitingApproval", &J::awaitingApproval),
            lenient("files", &J::files),
        };
    }
};

}  // namespace omx
