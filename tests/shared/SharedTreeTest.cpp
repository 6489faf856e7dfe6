// The Shared tab's tree of this computer's folders: opening and closing with its cache, the
// listing replies, the reset on a real change of the folders, and the lines it shows.
#include "SharedFixture.h"
#include "shared/SharedTabFromStore.h"
#include "shared/SharedTree.h"

namespace omx::test {
namespace {

// Everything but the id and the lock is fixed or derived from the id, so two calls with the same
// arguments give equal folders. The tests of follow depend on that.
SharedFolder folder(const std::string& id, bool locked = false) {
    SharedFolder f;
    f.id = id;
    f.name = id == "s1" ? "Photos" : id;
    f.root = "/home/ann/" + id;
    f.mode = "read";
    f.kind = "pin";
    f.locked = locked;
    return f;
}

// Tests the tree without widgets: toggles go through the store's actions to the fake link, and the
// outcome is read as the lines the tab would show.
class SharedTreeTest : public SharedFixture {
protected:
    // No peers and no chosen host are passed, so the view describes this computer's folders.
    std::vector<TreeLine> lines(std::vector<SharedFolder> folders = {folder("s1")}) const {
        return sharedSectionView(folders, std::nullopt, std::nullopt, *tree).lines;
    }
    // Flattens the lines for easy comparison: status lines stand in brackets, and others are
    // indented by one space per level, so "a" at depth 1 becomes " a".
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& line : lines())
            out.push_back(line.type == TreeLine::Type::status
                              ? "[" + line.text + "]"
                              : std::string(line.depth, ' ') + line.name);
        return out;
    }
    std::size_t browses() const { return sentWith("shared_browse").size(); }

    // Held by shared pointer so that a test can let go of it while a request is still on its way.
    std::shared_ptr<SharedTree> tree = SharedTree::create();
};

// Two nodes are opened, the folder and its child "a", and each is listed once. Closing the folder
// hides what is below it but forgets neither the listings nor that "a" was open.
TEST_F(SharedTreeTest, OpeningListsOnceAndClosingKeepsTheListing) {
    tree->toggle(SharedTabFromStore::actions(*store), "s1", "");
    EXPECT_EQ(texts(), (std::vector<std::string>{"Photos", "[Loading…]"}));
    EXPECT_EQ(sentWith("shared_browse").back()["id"], "s1");
    EXPECT_EQ(sentWith("shared_browse").back()["path"], "");
    // The total of 54 is larger than the four entries sent, so a last line reports the other 50.
    // Together with the folder's own line that makes six.
    ok("shared_browse",
       listingReply({entryJson("a", "folder", 4096), entryJson("x.txt", "file", 2048),
                     entryJson("zero", "file", 0), entryJson("l", "link", 9)},
                    54));
    const auto shown = lines();
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[1].depth, 1);
    EXPECT_FALSE(shown[1].size) << "folders show no size";
    EXPECT_EQ(shown[2].size, "2 kB");
    EXPECT_FALSE(shown[3].size) << "a file of size 0 shows none";
    EXPECT_FALSE(shown[4].size) << "other kinds show no size";
    EXPECT_FALSE(shown[2].toggles) << "a file does nothing on a tap";
    EXPECT_FALSE(shown[4].toggles);
    // The pair names the folder's id and the path to open, the same two values that toggle takes.
    EXPECT_EQ(shown[1].toggles, (std::pair<std::string, std::string>{"s1", "a"}));
    EXPECT_EQ(shown[5].text, "and 50 more");

    tree->toggle(SharedTabFromStore::actions(*store), "s1", "a");
    EXPECT_EQ(sentWith("shared_browse").back()["path"], "a");
    ok("shared_browse", listingReply({}));
    // An empty listing still gets a line, one level below "a" and directly after it, so an open
    // folder without content does not look unopened.
    EXPECT_EQ(lines()[2].text, "Empty");
    EXPECT_EQ(lines()[2].depth, 2);

    tree->toggle(SharedTabFromStore::actions(*store), "s1", "");
    EXPECT_EQ(texts(), std::vector<std::string>{"Photos"});
    tree->toggle(SharedTabFromStore::actions(*store), "s1", "");
    // One request for the folder and one for "a"; the reopening added none.
    EXPECT_EQ(browses(), 2u) << "reopening a listed node asks for nothing";
    // The seven lines are Photos, a, Empty, x.txt, zero, l and the count of further entries.
    EXPECT_EQ(lines().size(), 7u) << "and its open child is still open";
}

// Opens, closes and opens again before any reply. There is no listing to reuse yet, so the second
// opening sends another request, and whichever reply comes last decides what is shown.
TEST_F(SharedTreeTest, ReopeningWhileLoadingAsksAgainAndBothRepliesFillTheNode) {
    tree->toggle(SharedTabFromStore::actions(*store), "s1", "");
    tree->toggle(SharedTabFromStore::actions(*store), "s1", "");
    tree->toggle(SharedTabFromStore::actions(*store), "s1", "");
    EXPECT_EQ(browses(), 2u);
    ok("shared_browse", listingReply({entryJson("first", "file")}));
    EXPECT_EQ(lines()[1].name, "first");
    ok("shared_browse", listingReply({entryJson("second", "file")}, 1));
    EXPECT_EQ(lines()[1].name, "second");
    EXPECT_EQ(lines().size(), 2u) << "a total not above the entries shows no more line";
}

// An error is not kept as a listing, so reopening the node asks the engine again. The error text
// remains in the meantime, where a first opening would show the loading line.
TEST_F(SharedTreeTest, AFailureStaysOpenWithTheErrorUntilTheNextReply) {
    tree->toggle(SharedTabFromStore::actions(*store), "s1", "");
    fail("shared_browse", "The folder is gone");
    EXPECT_EQ(lines()[1].text, "The folder is gone");
    EXPECT_EQ(lines()[1].color, Tokens::crit);
    tree->toggle(SharedTabFromStore::actions(*store), "s1", "");
    tree->toggle(SharedTabFromStore::actions(*store), "s1", "");
    EXPECT_EQ(browses(), 2u);
    EXPECT_EQ(lines()[1].text, "The folder is gone") << "the old error until the new reply";
    ok("shared_browse", listingReply({entryJson("back", "file")}));
    EXPECT_EQ(lines()[1].name, "back");
    // A reply that is not a listing fails as a whole.
    tree->toggle(SharedTabFromStore::actions(*store), "s1", "back2");
    // The entry's name is a number instead of a text. One bad entry is enough to refuse the reply,
    // and the problem is stored under the folder's id and the path, joined by a bar.
    ok("shared_browse", Json{{"entries", Json::array({Json{{"name", 1}}})}, {"total", 1}});
    EXPECT_EQ(tree->problems().at("s1|back2"), "Unexpected reply from the service");
}

TEST_F(SharedTreeTest, OnlyARealChangeResetsAndAListingFromBeforeItIsDropped) {
    // Gives the tree a first list to compare later ones with.
    tree->follow({folder("s1")});
    tree->toggle(SharedTabFromStore::actions(*store), "s1", "");
    ok("shared_browse", listingReply({entryJson("a", "folder")}));
    // Left unanswered on purpose, so that its reply comes after the reset below.
    tree->toggle(SharedTabFromStore::actions(*store), "s1", "a");
    tree->follow({folder("s1")});
    // The two open nodes are the folder and "a".
    EXPECT_EQ(tree->open().size(), 2u) << "an equal list changes nothing";

    tree->follow({folder("s1", true)});
    EXPECT_TRUE(tree->open().empty());
    EXPECT_TRUE(tree->kids().empty());
    // The listing of a, asked for before the folder was locked, arrives now.
    ok("shared_browse", listingReply({entryJson("old", "file")}));
    EXPECT_TRUE(tree->kids().empty());
    tree->toggle(SharedTabFromStore::actions(*store), "s1", "");
    // The folder, "a", and the folder once more after the reset.
    EXPECT_EQ(browses(), 3u) << "a reset drops the cache";
}

// Drops the test's hold on the tree while its request waits. The late reply must then find nothing
// to fill, and reaching the end without a crash is the whole check.
TEST_F(SharedTreeTest, RepliesAfterTheTreeIsGoneAreDropped) {
    tree->toggle(SharedTabFromStore::actions(*store), "s1", "");
    tree.reset();
    ok("shared_browse", listingReply({entryJson("a", "folder")}));
    SUCCEED();
}

// Checks the view as a plain function of folders, peers and the chosen host, calling it again
// after each change of its input.
TEST(SharedSectionView, PickerHostsAndFolders) {
    auto tree = SharedTree::create();
    EXPECT_TRUE(sharedSectionView({}, std::nullopt, std::nullopt, *tree).sources.empty());
    SharedPeers peers;
    // Paired computers may be known and still be none, and then too there is no picker to fill.
    EXPECT_TRUE(sharedSectionView({}, peers, std::nullopt, *tree).sources.empty());
    SharedPeer desk = hostPeer("h1", "Desk");
    SharedPeer away = hostPeer("h2", "Laptop");
    away.online = false;
    peers.hosts = {desk, away};
    auto view = sharedSectionView({folder("s1", true)}, peers, std::nullopt, *tree);
    EXPECT_EQ(view.sources,
              (std::vector<SourceEntry>{
                  {"", "This computer"}, {"h1", "Desk"}, {"h2", "Laptop (not online)"}}));
    // An index into the sources: 0 is this computer, so the host at position 1 of the peers is
    // found at 2.
    EXPECT_EQ(view.selected, 0u);
    EXPECT_FALSE(view.host);
    ASSERT_EQ(view.lines.size(), 1u);
    EXPECT_TRUE(view.lines[0].locked);
    EXPECT_EQ(view.lines[0].padlockTip, "Locked. Click to unlock it for your other computers.");
    EXPECT_EQ(sharedSectionView({folder("s1")}, peers, std::nullopt, *tree).lines[0].padlockTip,
              "Click to lock it: other computers cannot open it until you unlock it.");

    view = sharedSectionView({folder("s1")}, peers, "h2", *tree);
    EXPECT_EQ(view.selected, 2u);
    ASSERT_TRUE(view.host) << "a host that is not online can still be chosen";
    EXPECT_EQ(view.host->id, "h2");
    EXPECT_TRUE(view.lines.empty());

    // The chosen host is gone: this computer again, and the picker matches nothing.
    peers.hosts = {desk};
    view = sharedSectionView({}, peers, "h2", *tree);
    EXPECT_FALSE(view.host);
    // No value at all rather than 0, which lets the picker show that the choice matches no entry
    // although this computer's folders are on display.
    EXPECT_FALSE(view.selected);
    EXPECT_FALSE(view.hasFolders);
}

// A listing with the same name twice gives one row, so the folder's line and a single "a" make two
// lines.
TEST(SharedSectionView, TwoEntriesOfOneNameAreOneRow) {
    auto tree = SharedTree::create();
    auto fixture = std::make_shared<FakeEngineLink>();
    // This test has no fixture, so it sets up its own link, store and clock.
    FakeStoreServices platform;
    auto store = PanelStore::create(platform.services(fixture));
    fixture->connection(true);
    // Runs the work queued by connecting before the tree sends its request.
    platform.clock.drain();
    tree->toggle(SharedTabFromStore::actions(*store), "s1", "");
    ASSERT_TRUE(fixture->reply(
        "shared_browse",
        CommandResult::success(listingReply({entryJson("a", "file"), entryJson("a", "file")}))));
    platform.clock.drain();
    EXPECT_EQ(sharedSectionView({folder("s1")}, std::nullopt, std::nullopt, *tree).lines.size(),
              2u);
}

}  // namespace
}  // namespace omx::test
