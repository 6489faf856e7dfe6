#pragma once

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace omx::test {

// A plain blocking JSON-lines client for talking to an engine process from a test.
class LineClient {
public:
    static constexpr std::chrono::milliseconds kWait{10000};

    // Not connected() when the connection fails.
    explicit LineClient(const std::filesystem::path& socketPath);
    ~LineClient();
    LineClient(const LineClient&) = delete;
    LineClient& operator=(const LineClient&) = delete;

    bool connected() const { return fd_ >= 0; }
    // Writes every byte as given; false when the connection breaks or the peer stops taking
    // bytes for the whole time.
    bool write(std::string_view bytes, std::chrono::milliseconds timeout = kWait);
    bool writeJson(const nlohmann::json& message) { return write(message.dump() + "\n"); }
    // The next line without its line feed; none when the peer closes or the time runs out.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout = kWait);
    // The next line as JSON; none as readLine, or when the line is not JSON.
    std::optional<nlohmann::json> readJson(std::chrono::milliseconds timeout = kWait);
    // Sends {"cmd": command, "reqId": reqId} and answers the next line.
    std::optional<nlohmann::json> request(const std::string& command, int reqId);
    // True when the peer closes the connection within the time without sending another line.
    bool closedByPeer(std::chrono::milliseconds timeout = kWait);

private:
    enum class Fill { Data, Closed, TimedOut };
    Fill fill(std::chrono::steady_clock::time_point deadline);

    int fd_ = -1;
    std::string buffer_;
};

}  // namespace omx::test
