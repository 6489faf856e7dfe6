// The helper's side of the application's single-instance socket, against listeners of the
// test's own.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "core/HandOff.h"
#include "core/Selection.h"
#include "support/TempHome.h"

namespace {

using omxfinder::HandOff;

// Binds and listens before it returns, so a client can connect at once and wait in the backlog
// until serveOne accepts it. The caller owns the returned descriptor. The checks are EXPECT
// because a gtest ASSERT cannot be used in a function that returns a value.
int listenAt(const std::filesystem::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zeroed first, and the copy below stops one byte short of the array, so the path stays
    // NUL-terminated.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(fd, 4), 0);
    return fd;
}

// Takes one connection, reads its line and answers with answer.
std::string serveOne(int listener, const std::string& answer) {
    const int peer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    std::string line;
    char buffer[65536];
    // A stream keeps no message boundaries, so the line may come in pieces: the megabyte URL needs
    // at least 17 reads of 65536 bytes. Reading stops at the newline rather than at end of stream,
    // because the client may keep the connection open while it waits for the answer.
    while (line.find('\n') == std::string::npos) {
        const ssize_t n = ::recv(peer, buffer, sizeof buffer, 0);
        // Zero means the client closed and a negative value an error; either way the caller gets
        // what had arrived.
        if (n <= 0) break;
        line.append(buffer, static_cast<std::size_t>(n));
    }
    ::send(peer, answer.data(), answer.size(), MSG_NOSIGNAL);
    ::close(peer);
    return line;
}

// A runtime directory is used when it is an absolute path; a null or relative one falls back to a
// folder in /tmp named after the uid. The URL goes into the JSON line with its %22 still encoded.
TEST(FinderHandOff, TheSocketIsTheApplicationsOwn) {
    EXPECT_EQ(omxfinder::instanceSocket("/run/user/1000", 1000), "/run/user/1000/ombrix/instance");
    EXPECT_EQ(omxfinder::instanceSocket(nullptr, 1000), "/tmp/ombrix-1000/instance");
    EXPECT_EQ(omxfinder::instanceSocket("", 7), "/tmp/ombrix-7/instance");
    EXPECT_EQ(omxfinder::instanceSocket("relative", 7), "/tmp/ombrix-7/instance");
    EXPECT_EQ(omxfinder::instanceLine("ombrix://send?path=/a%22b"),
              "{\"arguments\":[\"ombrix://send?path=/a%22b\"]}\n");
}

TEST(FinderHandOff, AMegabyteURLIsTakenWholeAndAnsweredNotListeningOrNoAnswerIsTold) {
    omx::test::TempHome home;
    const auto socket = home.path() / "instance";
    const uid_t uid = ::getuid();
    // Nothing has bound the path yet, so there is no socket file to connect to.
    EXPECT_EQ(omxfinder::handOff(socket, "x\n", uid, std::chrono::seconds(1)),
              HandOff::notListening);

    const int listener = listenAt(socket);
    const std::string url = "ombrix://send?path=/" + std::string(1 << 20, 'a');
    std::string received;
    // handOff waits for the answer, so the serving side needs a thread of its own. The listener is
    // already open, which means it does not matter which side gets going first.
    std::thread server([&] { received = serveOne(listener, "{\"ok\":true}\n"); });
    EXPECT_EQ(
        omxfinder::handOff(socket, omxfinder::instanceLine(url), uid, std::chrono::seconds(10)),
        HandOff::delivered);
    // The join must come before received is read, since the server thread writes it.
    server.join();
    EXPECT_EQ(received, omxfinder::instanceLine(url));

    // A listener that answers something else, or of another user, did not take it.
    std::thread refusing([&] { serveOne(listener, "{\"ok\":false}\n"); });
    EXPECT_EQ(omxfinder::handOff(socket, "x\n", uid, std::chrono::seconds(10)), HandOff::refused);
    refusing.join();
    // The listener runs under the test's own uid and answers ok, so expecting uid + 1 makes the
    // owner the one reason left to refuse. serveOne returns on a newline or a closed connection,
    // so the join below ends in both cases.
    std::thread stranger([&] { serveOne(listener, "{\"ok\":true}\n"); });
    EXPECT_EQ(omxfinder::handOff(socket, "x\n", uid + 1, std::chrono::seconds(10)),
              HandOff::refused);
    stranger.join();
    ::close(listener);
}

TEST(FinderHandOff, NothingListeningStartsTheApplicationOnceAndWaitsForIt) {
    omx::test::TempHome home;
    const auto socket = home.path() / "instance";
    std::atomic<int> starts = 0;
    std::string received;
    std::thread application;
    // Returns true while the socket does not exist yet, so sendToApplication has to keep trying
    // within its ten seconds and must not call start again meanwhile.
    const auto start = [&] {
        ++starts;
        // The application listens a moment after it was started.
        application = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const int listener = listenAt(socket);
            received = serveOne(listener, "{\"ok\":true}\n");
            ::close(listener);
        });
        return true;
    };
    EXPECT_TRUE(omxfinder::sendToApplication(socket, "ombrix://send?path=/a", ::getuid(), start,
                                             std::chrono::seconds(10)));
    // Also makes the thread's write to received visible before it is compared.
    application.join();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(received, "{\"arguments\":[\"ombrix://send?path=/a\"]}\n");

    // A start that fails gives up at once.
    std::filesystem::remove(socket);
    // Closing a listener leaves its socket file behind, which is why the file was removed before
    // this second round.
    EXPECT_FALSE(omxfinder::sendToApplication(
        socket, "ombrix://send?path=/a", ::getuid(), [] { return false; },
        std::chrono::seconds(10)));
}

TEST(FinderSelection, NautilusScriptUrisDecodeToTheSelectedPathsByteForByte) {
    struct Case {
        std::string uris;
        std::optional<std::vector<std::string>> paths;
    };
    using Paths = std::vector<std::string>;
    // Each URI is decoded once: %2541 becomes %41 and not A. A raw newline separates entries,
    // while %0A belongs to a name. A trailing slash is dropped except for the root. An empty list
    // is a valid selection of nothing, but one entry that is not local, has a broken escape or
    // holds %00 gives nullopt for the whole list.
    const std::vector<Case> cases = {
        {"file:///home/me/tax%2541.txt\n", Paths{"/home/me/tax%41.txt"}},
        {"file:///home/me/line%0Afeed\nfile:///home/me/b%20c\n",
         Paths{"/home/me/line\nfeed", "/home/me/b c"}},
        {"file:///home/me/caf%C3%A9\nfile:///home/me/%FF",
         Paths{"/home/me/caf\xC3\xA9", "/home/me/\xFF"}},
        {"file://localhost/srv/a/\n", Paths{"/srv/a"}},
        {"file:///\n", Paths{"/"}},
        {"", Paths{}},
        {"file:///a\ntrash:///b\n", std::nullopt},
        {"sftp://host/a\n", std::nullopt},
        {"file://otherhost/a\n", std::nullopt},
        {"file:///a%2\n", std::nullopt},
        {"file:///a%zz\n", std::nullopt},
        {"file:///a%00b\n", std::nullopt},
        {"/home/me/a\n", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(omxfinder::selectionFromFileUris(c.uris), c.paths) << c.uris;
    }
}

}  // namespace
