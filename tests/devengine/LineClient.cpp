/*
 * Connects to a Unix stream socket and exchanges text with its peer in lines that end in a line
 * feed, with a time limit on each write or read. Received bytes collect in buffer_: fill appends
 * one chunk, and readLine and closedByPeer call it in a loop until the buffer or the connection
 * settles their question. What follows a line feed stays buffered for the next call, so several
 * lines arriving in one chunk are handed out one by one. request pairs a write with a read and
 * takes whichever line comes next as the answer.
 */
#include "LineClient.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace omx::test {

LineClient::LineClient(const std::filesystem::path& socketPath) {
    const std::string path = socketPath.string();
    sockaddr_un address{};
    // An equal length is refused too: the zeroed address has to keep at least one zero byte after
    // the path as its terminator. On this and the later early returns fd_ stays -1, which is what
    // connected() reports.
    if (path.size() >= sizeof address.sun_path) return;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return;
    }
    fd_ = fd;
}

LineClient::~LineClient() {
    if (fd_ >= 0) ::close(fd_);
}

bool LineClient::write(std::string_view bytes, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a broken connection into an error instead of a SIGPIPE that would end
        // the test process. MSG_DONTWAIT makes a full socket buffer return at once, so that the
        // wait happens in poll, where the deadline applies.
        ssize_t count = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd polled{fd_, POLLOUT, 0};
            // The time is looked at only when the socket takes no more bytes, so a write that
            // never fills the buffer succeeds even with a timeout of zero.
            if (left.count() <= 0 || ::poll(&polled, 1, static_cast<int>(left.count())) == 0) {
                return false;
            }
            continue;
        }
        if (count <= 0) return false;
        // send may take only part of the bytes; the loop goes on with the rest against the same
        // deadline.
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

std::optional<std::string> LineClient::readLine(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The buffer is searched before the socket is read, so a line already received is returned
        // even when the timeout is zero.
        if (const auto lineFeed = buffer_.find('\n'); lineFeed != std::string::npos) {
            std::string line = buffer_.substr(0, lineFeed);
            buffer_.erase(0, lineFeed + 1);
            return line;
        }
        // An unfinished line stays in buffer_ after a timeout, and a later call can complete it.
        if (fill(deadline) != Fill::Data) return std::nullopt;
    }
}

std::optional<nlohmann::json> LineClient::readJson(std::chrono::milliseconds timeout) {
    auto line = readLine(timeout);
    if (!line) return std::nullopt;
    // With exceptions switched off, parse marks bad input as discarded. The line has already left
    // the buffer by then, so the next call reads the one after it.
    auto value = nlohmann::json::parse(*line, nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

std::optional<nlohmann::json> LineClient::request(const std::string& command, int reqId) {
    if (!writeJson({{"cmd", command}, {"reqId", reqId}})) return std::nullopt;
    return readJson();
}

bool LineClient::closedByPeer(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // A complete line is enough for false, and it stays in the buffer for readLine. Bytes
        // without a line feed do not count: a peer that sends "abc" and closes still gives true.
        if (buffer_.find('\n') != std::string::npos) return false;
        switch (fill(deadline)) {
            case Fill::Closed:
                return true;
            case Fill::TimedOut:
                return false;
            case Fill::Data:
                break;
        }
    }
}

LineClient::Fill LineClient::fill(std::chrono::steady_clock::time_point deadline) {
    if (fd_ < 0) return Fill::Closed;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The remainder is cut to whole milliseconds, so less than one millisecond counts as no
        // time left. It is worked out anew after each interrupted poll, which keeps signals from
        // stretching the wait.
        if (left.count() <= 0) return Fill::TimedOut;
        pollfd polled{fd_, POLLIN, 0};
        int ready = ::poll(&polled, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return ready == 0 ? Fill::TimedOut : Fill::Closed;
        char chunk[65536];
        ssize_t count = ::read(fd_, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR) continue;
        // A count of zero is the end of the stream; a read error is reported the same way.
        if (count <= 0) return Fill::Closed;
        buffer_.append(chunk, static_cast<std::size_t>(count));
        return Fill::Data;
    }
}

}  // namespace omx::test
