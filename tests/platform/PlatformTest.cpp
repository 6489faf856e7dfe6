/*
 * Checks the small platform services: finding the home folder, reading an application folder,
 * posting notifications and running jobs on a serial queue. The first two work on a throw-away
 * home and its files. The queue tests look at order and draining, and then read the worker
 * thread's own entries under /proc to count how often it was woken. That count holds only if the
 * worker is known to be asleep both before and after the batch.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "platform/Bundle.h"
#include "platform/Home.h"
#include "platform/NotificationCenter.h"
#include "platform/SerialQueue.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

TEST(Home, ComesFromHomeElseThePasswordDatabase) {
    TempHome home;
    EXPECT_EQ(homeFolder(), home.path());
    EXPECT_EQ(expandTilde("~/.omx/control.sock"), home.path().string() + "/.omx/control.sock");
    EXPECT_EQ(expandTilde("~"), home.path().string());
    // Only a lone ~ or a leading ~/ is expanded; another user's home and a ~ further inside a path
    // stay as written.
    EXPECT_EQ(expandTilde("~other/x"), "~other/x");
    EXPECT_EQ(expandTilde("/abs/~/x"), "/abs/~/x");

    ::setenv("HOME", "relative", 1);
    // A relative HOME is passed over just like an unset one, and the password entry of the real
    // user decides.
    const passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(homeFolder(), std::filesystem::path(entry->pw_dir));
    ::unsetenv("HOME");
    EXPECT_EQ(homeFolder(), std::filesystem::path(entry->pw_dir));
}

TEST(Bundle, ReadsInfoKeysAndFindsResources) {
    TempHome home;
    const auto root = home.path() / "Ombrix";
    std::filesystem::create_directories(root / "Resources" / "folder");
    std::ofstream(root / "Info.json") << R"({"CFBundleVersion": "42", "Number": 42})";
    std::ofstream(root / "Resources" / "omx") << "x";
    // From Resources, ../../outside leads exactly to this file. It exists, so the refusal below
    // comes from leaving the folder and not from finding nothing.
    std::ofstream(home.path() / "outside") << "x";

    const Bundle bundle(root);
    EXPECT_EQ(bundle.info("CFBundleVersion"), "42");
    // The value is the number 42 and not a text, so it is not converted.
    EXPECT_EQ(bundle.info("Number"), std::nullopt);
    EXPECT_EQ(bundle.info("Missing"), std::nullopt);
    EXPECT_EQ(bundle.resource("omx"), root / "Resources" / "omx");
    for (const auto* name : {"folder", "missing", "../../outside", "", ".."}) {
        EXPECT_EQ(bundle.resource(name), std::nullopt) << name;
    }
    EXPECT_EQ(Bundle(home.path() / "none").info("CFBundleVersion"), std::nullopt);
}

TEST(NotificationCenter, DeliversUntilTheSubscriptionEnds) {
    NotificationCenter center;
    std::vector<std::string> seen;
    auto first = center.observe("omxWantsPanelOpen", [&] { seen.push_back("first"); });
    Subscription second;
    // The first post reaches both observers, and this one then ends the other. The second post
    // therefore adds only second, and the third, after the reset below, adds nothing.
    second = center.observe("omxWantsPanelOpen", [&] {
        seen.push_back("second");
        first.reset();  // an observer may end another one while being called
    });
    auto other = center.observe("omxWantsSimpleSend", [&] { seen.push_back("other"); });
    center.post("omxWantsPanelOpen");
    center.post("omxWantsPanelOpen");
    second.reset();
    center.post("omxWantsPanelOpen");
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", "second"}));
}

TEST(SerialQueue, RunsInOrderFlushesAndDrainsOnDestruction) {
    std::vector<int> order;
    std::atomic<int> count{0};
    {
        SerialQueue queue("test");
        for (int i = 0; i < 100; ++i) {
            // The vector needs no lock: the jobs run one at a time, and the test reads it only
            // after the queue is destroyed.
            queue.async([&, i] {
                order.push_back(i);
                ++count;
            });
        }
        queue.async([] { throw 1; });  // a failing job does not stop the queue
        queue.flush();
        EXPECT_EQ(count, 100);
        // Nothing flushes this second hundred, so the destructor at the closing brace must run
        // them. order and count are declared outside the block to outlive the queue.
        for (int i = 100; i < 200; ++i)
            queue.async([&, i] { order.push_back(i); });
    }
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

// The worker's voluntary context switches: each is a sleep, so each wake-up adds one.
struct WorkerThread {
    std::atomic<pid_t> tid{0};

    // An entry that cannot be opened gives an empty text, which sleeps turns into -1 and asleep
    // into false.
    std::string proc(const char* file) const {
        std::ifstream in("/proc/self/task/" + std::to_string(tid.load()) + "/" + file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    long sleeps() const {
        const std::string status = proc("status");
        // The line for nonvoluntary switches contains this text too, but it comes later in the
        // file, so the first match is the right one. The label is 24 characters long, and stol
        // skips the blank space after it.
        const auto at = status.find("voluntary_ctxt_switches:");
        return at == std::string::npos ? -1 : std::stol(status.substr(at + 24));
    }
    bool asleep() const {
        const std::string stat = proc("stat");
        // The thread name stands in parentheses and may itself contain one, so the search is for
        // the last. The state letter follows after one space, where S means sleeping.
        const auto name = stat.rfind(')');
        return name != std::string::npos && stat.compare(name + 2, 1, "S") == 0;
    }
};

// Polls, without sleeping, for what another thread does; five seconds at most.
bool eventually(const std::function<bool()>& done) {
    // A steady clock keeps the limit right even if the system time is changed meanwhile.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(SerialQueue, JobsQueuedInABatchWakeTheWorkerOnce) {
    SerialQueue queue("omx.test.batch");
    WorkerThread worker;
    // The job runs on the worker, so this is the worker's thread id; the flush makes sure it is
    // set before it is used.
    queue.async([&] { worker.tid = static_cast<pid_t>(::syscall(SYS_gettid)); });
    queue.flush();
    // The thread name lacks the leading omx. of the queue's label, and /proc adds the line feed.
    EXPECT_EQ(worker.proc("comm"), "test.batch\n");
    // Had the worker not yet gone to sleep, that sleep would be counted as one caused by the
    // batch.
    ASSERT_TRUE(eventually([&] { return worker.asleep(); }));
    const long before = worker.sleeps();

    std::atomic<int> ran{0};
    {
        // The end of the inner batch must not release its three jobs; they wait for the outer one,
        // so all four start with a single wake-up.
        SerialQueue::Batch outer;
        {
            SerialQueue::Batch inner;
            for (int i = 0; i < 3; ++i)
                queue.async([&] { ++ran; });
        }
        queue.async([&] { ++ran; });
    }
    // Both conditions are needed: after the fourth job the worker may still be awake, and its new
    // sleep would be missing from the count.
    ASSERT_TRUE(eventually([&] { return ran == 4 && worker.asleep(); }));
    EXPECT_EQ(worker.sleeps(), before + 1);

    // A flush inside a batch lets the held jobs go instead of waiting for them for ever.
    SerialQueue::Batch batch;
    queue.async([&] { ++ran; });
    queue.flush();
    EXPECT_EQ(ran, 5);
}

}  // namespace
}  // namespace omx::test
