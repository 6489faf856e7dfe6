/*
 * Exercises how a later start of the program meets a running instance and hands over its
 * arguments. InstanceMessage turns the arguments into one line of JSON and back; SingleInstance
 * picks a folder private to the user, takes a lock there and forwards the message over a Unix
 * socket, succeeding when an answer comes back. The folder tests use real files below a temporary
 * home, and the socket tests run the receiving end on a thread of the same process.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "desktop/SingleInstance.h"
#include "platform/UnixSocket.h"
#include "support/TempHome.h"

namespace omx {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// lstat reports a symbolic link itself, not its target. The structure starts zeroed, so a missing
// path gives 0 and fails a comparison with 0700.
mode_t modeOf(const fs::path& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

TEST(InstanceMessageTest, RoundTripsArgumentsAndTellsUrlsFromOptions) {
    const InstanceMessage message{{"--hidden", "ombrix://send?path=/a b", "x\"y"}};
    const std::string line = message.encode();
    ASSERT_EQ(line.back(), '\n');
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    const auto decoded = InstanceMessage::decode(line.substr(0, line.size() - 1));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->arguments, message.arguments);
    EXPECT_EQ(decoded->urls(), (std::vector<std::string>{"ombrix://send?path=/a b", "x\"y"}));
}

TEST(InstanceMessageTest, OnlyAPlainStartReopensThePanel) {
    EXPECT_TRUE(InstanceMessage{}.reopens());
    EXPECT_TRUE(InstanceMessage{{"--other"}}.reopens());
    EXPECT_FALSE(InstanceMessage{{"--hidden"}}.reopens());
    EXPECT_FALSE(InstanceMessage{{"ombrix://open"}}.reopens());
}

TEST(InstanceMessageTest, ArgumentsThatAreNotUtf8StillMakeOneLine) {
    const auto line = InstanceMessage{{"/a\xFF"}}.encode();
    // The line still ends in its newline here, unlike in the round trip above, so decode has to
    // accept both forms.
    EXPECT_TRUE(InstanceMessage::decode(line));
}

TEST(InstanceMessageTest, RefusesWhatIsNotAMessage) {
    for (const char* line : {"", "garbage", "[]", "{}", R"({"arguments":"a"})",
                             R"({"arguments":["a",1]})", R"({"arguments":[null]})"}) {
        EXPECT_FALSE(InstanceMessage::decode(line)) << line;
    }
    // Well-formed JSON, so only its size can get it refused: the text around the letters adds 18
    // bytes to kMaxBytes.
    const std::string huge =
        R"({"arguments":[")" + std::string(InstanceMessage::kMaxBytes, 'a') + R"("]})";
    EXPECT_FALSE(InstanceMessage::decode(huge));
}

class InstanceFolderTest : public testing::Test {
protected:
    // The order of these members matters, as each path is built from the one before it. SetUp
    // makes only the runtime folder, leaving the expected one for the code under test or for a
    // test to occupy.
    test::TempHome home;
    fs::path runtime = home.path() / "run";
    fs::path expected = runtime / "ombrix";

    void SetUp() override { fs::create_directory(runtime); }
};

TEST_F(InstanceFolderTest, IsMadePrivateToTheUser) {
    EXPECT_EQ(SingleInstance::folder(runtime.c_str(), ::getuid()), expected);
    EXPECT_EQ(modeOf(expected), 0700u);

    ::chmod(expected.c_str(), 0755);
    EXPECT_EQ(SingleInstance::folder(runtime.c_str(), ::getuid()), expected);
    EXPECT_EQ(modeOf(expected), 0700u);
}

TEST_F(InstanceFolderTest, RefusesALinkAFileOrAnotherUsersFolder) {
    fs::create_directory(home.path() / "elsewhere");
    fs::create_directory_symlink(home.path() / "elsewhere", expected);
    EXPECT_FALSE(SingleInstance::folder(runtime.c_str(), ::getuid()));
    fs::remove(expected);

    std::ofstream(expected) << "x";
    EXPECT_FALSE(SingleInstance::folder(runtime.c_str(), ::getuid()));
    fs::remove(expected);

    fs::create_directory(expected);
    // The folder belongs to the user running the test, so asking on behalf of the next user id
    // gives an ownership mismatch without a second account.
    EXPECT_FALSE(SingleInstance::folder(runtime.c_str(), ::getuid() + 1));
}

// When the usual place was taken by someone else, the instance meets later starts in a
// private folder below the home folder instead of becoming one of several, and says why.
TEST_F(InstanceFolderTest, ATakenPlaceFallsBackToAPrivateFolderInTheHome) {
    fs::create_directory(home.path() / "elsewhere");
    fs::create_directory_symlink(home.path() / "elsewhere", expected);
    const auto place = SingleInstance::place(runtime.c_str(), ::getuid(), home.path());
    const auto fallback = home.path() / ".omx" / "instance";
    ASSERT_EQ(place.folder, fallback);
    EXPECT_EQ(place.note, expected.string() +
                              " is not a private folder of this user; later starts meet this one "
                              "in " +
                              fallback.string());
    EXPECT_EQ(modeOf(fallback), 0700u);
    // Held to the end of the test, so the second start below is led to the same fallback folder
    // and finds it locked.
    auto first = SingleInstance::Lock::acquire(*place.folder);
    ASSERT_TRUE(first);
    EXPECT_FALSE(SingleInstance::Lock::acquire(
        *SingleInstance::place(runtime.c_str(), ::getuid(), home.path()).folder));

    // The usual place wins whenever it can be had.
    fs::remove(expected);
    EXPECT_EQ(SingleInstance::place(runtime.c_str(), ::getuid(), home.path()).folder, expected);
    // Nor is the fallback used when it is not private either.
    fs::remove(expected);
    fs::create_directory_symlink(home.path() / "elsewhere", expected);
    // Here the link is the parent of the fallback folder, so checking the last path component
    // alone would not be enough.
    fs::remove_all(home.path() / ".omx");
    fs::create_directory_symlink(home.path() / "elsewhere", home.path() / ".omx");
    EXPECT_FALSE(SingleInstance::place(runtime.c_str(), ::getuid(), home.path()).folder);
}

TEST_F(InstanceFolderTest, OneLockHolderAtATime) {
    const auto folder = SingleInstance::folder(runtime.c_str(), ::getuid());
    ASSERT_TRUE(folder);
    {
        // The inner scope releases the lock before the last attempt. Both attempts come from one
        // process, so the lock must also conflict with itself there, which POSIX record locks do
        // not do.
        auto first = SingleInstance::Lock::acquire(*folder);
        ASSERT_TRUE(first);
        EXPECT_FALSE(SingleInstance::Lock::acquire(*folder));
    }
    EXPECT_TRUE(SingleInstance::Lock::acquire(*folder));
}

// A listener on a thread of the test: takes one connection, reads one line, may answer.
class OneShotListener {
public:
    // The socket is bound and listening before the thread starts, so a client may connect as soon
    // as the constructor returns, even if accept has not run yet.
    OneShotListener(const fs::path& path, bool answer) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const auto address = unixSocketAddress(path.string());
        ::bind(fd_, reinterpret_cast<const sockaddr*>(&*address), sizeof *address);
        ::listen(fd_, 4);
        thread_ = std::thread([this, answer] {
            const int peer = ::accept(fd_, nullptr, nullptr);
            if (peer < 0) return;
            char c = 0;
            while (::recv(peer, &c, 1, 0) == 1 && c != '\n')
                line_ += c;
            if (answer) writeAll(peer, InstanceMessage::kAck.data(), InstanceMessage::kAck.size());
            ::close(peer);
        });
    }
    // Shutting the socket down wakes an accept that no client ever reached, as otherwise the join
    // would hang. The descriptor is closed last because the thread may use it until it is joined.
    ~OneShotListener() {
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
    }
    // Joining first makes it sound to read what the thread wrote. The empty thread put in its
    // place gives the destructor something to join. This blocks until a client has connected and
    // finished.
    std::string line() {
        thread_.join();
        thread_ = std::thread([] {});
        return line_;
    }

private:
    int fd_ = -1;
    std::thread thread_;
    std::string line_;
};

TEST_F(InstanceFolderTest, ForwardsTheArgumentsAndWaitsForTheAnswer) {
    const auto socket = runtime / "s";
    OneShotListener listener(socket, true);
    const InstanceMessage message{{"ombrix://send?path=/x"}};
    EXPECT_TRUE(SingleInstance::forward(socket, message, ::getuid(), milliseconds(5000)));
    EXPECT_EQ(InstanceMessage::decode(listener.line())->arguments, message.arguments);
}

TEST_F(InstanceFolderTest, ForwardFailsWithoutAnAnswerOrAListener) {
    const auto socket = runtime / "s";
    {
        OneShotListener silent(socket, false);
        EXPECT_FALSE(SingleInstance::forward(socket, {}, ::getuid(), milliseconds(2000)));
    }
    // Closing a Unix socket leaves its path behind, so it is removed to test a start with no
    // socket at all.
    fs::remove(socket);
    EXPECT_FALSE(SingleInstance::forward(socket, {}, ::getuid(), milliseconds(100)));
}

TEST_F(InstanceFolderTest, TellsNothingToAListenerOfAnotherUser) {
    const auto socket = runtime / "s";
    OneShotListener listener(socket, true);
    EXPECT_FALSE(SingleInstance::forward(socket, {{"secret"}}, ::getuid() + 1, milliseconds(500)));
    // An empty line means the connection was opened and closed with no argument sent: the owner of
    // the listener is checked before anything is written.
    EXPECT_EQ(listener.line(), "");
}

}  // namespace
}  // namespace omx
