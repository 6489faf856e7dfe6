// Renders the Shared tab to PNG files under the build folder, for a look by eye: the remote
// browser in each state of a host's folders, a folder browsed with picks, the copy jobs and
// this computer's tree; light and dark.
#include <gtest/gtest.h>

#include <QComboBox>

#include "SharedTabHost.h"

namespace omx::test {
namespace {

// The optional keys are left out altogether when unused, not set to false or 0. With no flag and
// 90000 the share has "retryAfterMs" alone; with "lockedByOwner" and no time it has just that
// flag.
Json locked(const std::string& id, const std::string& name, const std::string& kind,
            const char* flag = nullptr, double retryAfterMs = 0) {
    Json share = shareJson(id, name, kind, true, false);
    if (flag) share[flag] = true;
    if (retryAfterMs > 0) share["retryAfterMs"] = retryAfterMs;
    return share;
}

// The names matter to the tests, which press folders by them. Projects is the one that is already
// open, Photos can be opened with a PIN, and Taxes carries both a manual lock and a waiting time,
// so its picture shows which of the two the view puts first.
std::vector<Json> everyState() {
    Json gone = shareJson("gone", "USB stick", "pin", false, false);
    gone["unavailable"] = true;
    return {shareJson("open", "Projects", "pin", false, true),
            shareJson("pin", "Photos", "pin", false, false),
            locked("wait", "Archive", "password", nullptr, 90000),
            locked("manual", "Taxes", "pin", "lockedManually", 90000),
            locked("owner", "Private", "password", "lockedByOwner"),
            locked("all", "Music", "pin", "lockedAll"),
            gone};
}

// Each test runs once per colour scheme, with the scheme as its parameter.
class RemoteGallery : public ::testing::TestWithParam<ColorScheme> {
protected:
    void SetUp() override {
        // The third name holds an ampersand and angle brackets: if a label took it for markup or a
        // shortcut, characters would be missing from the picture.
        host = std::make_unique<SharedTabHost>(
            std::vector<Json>{localFolderJson("s1", "Photos"),
                              localFolderJson("s2", "Taxes 2025", true),
                              localFolderJson("s3", "Projects & <drafts>")},
            1.0, GetParam(), 760);
        ASSERT_TRUE(host->reply("shared_peers", peersReply({hostJson("h1", "Studio desktop"),
                                                            hostJson("h2", "Old laptop", false)})));
    }
    // Entry 1 of the picker is the first host, h1. The request for its folders is left waiting, so
    // a caller either answers it with listed() or draws the view as it connects.
    void toHost() {
        host->pick(1);
        ASSERT_NE(host->remote(), nullptr);
    }
    void listed(std::vector<Json> shares, bool enabled = true) {
        ASSERT_TRUE(host->reply("shared_remote_shares", sharesReply(std::move(shares), enabled)));
    }
    void press(const QString& name) {
        // A missing button fails here by name before the next line would use a null pointer.
        ASSERT_NE(host->remote()->button(name), nullptr) << name.toStdString();
        host->click(host->remote()->button(name));
    }
    void save(const std::string& name) {
        host->harness.settle();
        // The scheme goes into the file name, for example "tree-dark", or the second run would
        // overwrite the pictures of the first.
        const QString scheme = GetParam() == ColorScheme::dark ? "dark" : "light";
        ASSERT_TRUE(host->harness.save(QStringLiteral(OMX_SHARED_GALLERY_DIR),
                                       QString::fromStdString(name) + "-" + scheme));
    }
    // Leaves the view inside Projects with one file and one folder ticked, the starting point for
    // the tests of browsing and copying. The listing gives 6 entries against a total of 240, so it
    // is one that was cut short.
    void browse() {
        toHost();
        listed(everyState());
        press("Projects");
        ASSERT_TRUE(host->reply(
            "shared_remote_browse",
            listingReply(
                {entryJson("Drafts", "folder"), entryJson("Chapter 1", "folder"),
                 entryJson("plan.txt", "file", 2048),
                 entryJson("a very long name of a report that goes on and on.pdf", "file", 3.4e6),
                 entryJson("latest", "link"), entryJson("..", "folder")},
                240)));
        host->click(host->remote()->findChild<QAbstractButton*>("tick:plan.txt"));
        host->click(host->remote()->findChild<QAbstractButton*>("tick:Drafts"));
    }

    std::unique_ptr<SharedTabHost> host;
};

TEST_P(RemoteGallery, ThisComputersTree) {
    // A line's key is the folder's id, a bar and the path inside it: "s1|" is the shared folder
    // itself and "s1|Holiday" a folder within it.
    host->click(dynamic_cast<QAbstractButton*>(host->section()->line("s1|")));
    ASSERT_TRUE(host->reply(
        "shared_browse",
        listingReply({entryJson("2024", "folder"), entryJson("Holiday", "folder"),
                      entryJson("cover.jpg", "file", 1.2e6), entryJson("latest", "link")},
                     54)));
    host->click(dynamic_cast<QAbstractButton*>(host->section()->line("s1|Holiday")));
    ASSERT_TRUE(host->reply("shared_browse", listingReply({})));
    // No listing is given for this folder, so the picture catches it just after the click, beside
    // one level that is filled and one that is empty.
    host->click(dynamic_cast<QAbstractButton*>(host->section()->line("s3|")));
    save("tree");
}

TEST_P(RemoteGallery, NoFolders) {
    // Replaces the three folders that SetUp put in.
    host->status({});
    save("tree-empty");
}

TEST_P(RemoteGallery, Connecting) {
    toHost();
    save("connecting");
}

TEST_P(RemoteGallery, FolderListInEveryState) {
    toHost();
    listed(everyState());
    // Archive came with 90,000 ms to wait, so 60,000 are left in the picture.
    host->harness.clock.advance(Millis(30'000));
    save("folders");
}

TEST_P(RemoteGallery, SharingOffWithTheNetworkChecked) {
    toHost();
    // An empty list with sharing off must look different from an empty list with sharing on, which
    // NothingShared draws.
    listed({}, false);
    press("Check this network");
    ASSERT_TRUE(host->reply("shared_net_check",
                            Json{{"kind", "relay"},
                                 {"message",
                                  "Your computers can reach each other only through the "
                                  "relay, which is slower."}}));
    save("sharing-off");
}

TEST_P(RemoteGallery, NothingShared) {
    toHost();
    listed({});
    save("nothing-shared");
}

TEST_P(RemoteGallery, PinFormWithAWrongPin) {
    toHost();
    listed(everyState());
    press("Photos");
    // The PIN goes straight to the browser behind the view, and open() sends the unlock request
    // that the next line refuses.
    host->remote()->browser().setSecret("111111");
    host->remote()->browser().open();
    ASSERT_TRUE(host->fail("shared_remote_unlock", "That PIN is not right. 2 tries left."));
    save("unlock-pin");
}

TEST_P(RemoteGallery, PasswordForm) {
    toHost();
    // Archive in everyState() is locked and would show its countdown, so the form needs a share of
    // that name that is not locked.
    Json share = shareJson("w", "Archive", "password", false, false);
    listed({share});
    press("Archive");
    save("unlock-password");
}

TEST_P(RemoteGallery, LockedWithACountdown) {
    toHost();
    listed(everyState());
    press("Archive");
    // 12 of the 90 seconds have gone, which leaves 1 minute 18.
    host->harness.clock.advance(Millis(12'000));
    save("locked-countdown");
}

TEST_P(RemoteGallery, LockedByHandAndAsked) {
    toHost();
    listed(everyState());
    press("Taxes");
    press("Request access");
    ASSERT_TRUE(
        host->reply("shared_remote_request_unlock", Json{{"sent", true}, {"locked", true}}));
    save("locked-by-hand-asked");
}

TEST_P(RemoteGallery, LockedByTheOwner) {
    toHost();
    listed(everyState());
    press("Private");
    save("locked-by-owner");
}

TEST_P(RemoteGallery, LockedOutOfAll) {
    toHost();
    listed(everyState());
    press("Music");
    press("Request access");
    // Here the request for access fails, the counterpart to the one that was sent in
    // LockedByHandAndAsked.
    ASSERT_TRUE(host->fail("shared_remote_request_unlock", "Studio desktop cannot be reached."));
    save("locked-all");
}

TEST_P(RemoteGallery, BrowsingWithPicks) {
    browse();
    save("browsing");
}

TEST_P(RemoteGallery, BrowsingAtTheLargestTextSize) {
    browse();
    // The scale changes after the rows exist, so the picture shows existing widgets adapting to
    // it, not ones built at that size.
    host->harness.rescale(1.75);
    save("browsing-175");
}

TEST_P(RemoteGallery, TreeAtTheLargestTextSize) {
    host->click(dynamic_cast<QAbstractButton*>(host->section()->line("s1|")));
    ASSERT_TRUE(
        host->reply("shared_browse", listingReply({entryJson("cover.jpg", "file", 1.2e6)}, 9)));
    host->harness.rescale(1.75);
    save("tree-175");
}

TEST_P(RemoteGallery, BrowsingDeeperWithAnError) {
    browse();
    // The failure arrives with the earlier listing and two picks already in place, so the picture
    // shows what remains of them.
    host->click(host->remote()->findChild<QAbstractButton*>("entry:Chapter 1"));
    ASSERT_TRUE(host->fail("shared_remote_browse", "That folder is not there any more."));
    save("browsing-error");
}

TEST_P(RemoteGallery, CopyJobs) {
    browse();
    press("Bring to this computer");
    ASSERT_TRUE(host->reply("shared_remote_download", Json::object()));
    Json running = jobJson("j1", "Studio desktop", "running");
    // 3000 of 10000 bytes is 30% but 2 of 10 files is 20%, so the picture tells which of the two a
    // bar follows.
    running["progress"] = {{"file", "Drafts/Chapter 1/a very long file name for the middle.txt"},
                           {"doneBytes", 3000},
                           {"totalBytes", 10000},
                           {"filesDone", 2},
                           {"filesTotal", 10}};
    // A running job without any progress yet.
    Json starting = jobJson("j2", "Studio desktop", "running");
    Json done = jobJson("j3", "Studio desktop", "done");
    done["savedCount"] = 12;
    done["skippedCount"] = 2;
    done["folder"] = "/home/ann/Downloads/Ombrix/From Studio desktop";
    Json stopped = jobJson("j4", "Studio desktop", "cancelled");
    Json failed = jobJson("j5", "Studio desktop", "failed");
    failed["error"] = "There is not enough space on this computer.";
    // Unlike the fifth job, this one failed without an error text.
    Json sixth = jobJson("j6", "Studio desktop", "failed");
    ASSERT_TRUE(host->reply("shared_remote_jobs",
                            Json::array({running, starting, done, stopped, failed, sixth})));
    save("jobs");
}

INSTANTIATE_TEST_SUITE_P(Schemes, RemoteGallery,
                         ::testing::Values(ColorScheme::light, ColorScheme::dark),
                         [](const auto& info) {
                             // The returned word ends the test's name and must be unique within
                             // the suite, with only letters, digits and underscores.
                             return info.param == ColorScheme::dark ? "dark" : "light";
                         });

}  // namespace
}  // namespace omx::test
