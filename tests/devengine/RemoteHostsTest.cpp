// The paired computers of the development engine's demo: sharing switched off, nothing shared,
// folders listed level by level, and copies that land only inside their own folder whatever
// the names picked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "EngineSession.h"

namespace omx::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// GoogleTest builds a new fixture object for each test, so each one starts its own engine and sees
// no copies made by another.
class RemoteHostsTest : public ::testing::Test {
protected:
    EngineSession session{{"OMX_DEV_DEMO=1"}};
};

// Walks three hosts through their states: the second in the list is offline, "host-laptop" has
// sharing switched off, and "host-spare" has it switched on with nothing shared.
TEST_F(RemoteHostsTest, TheDemosHostsAnswerAsTheirStateSays) {
    ASSERT_TRUE(session.ready()) << session.log();
    const auto peers = session.result({{"cmd", "shared_peers"}});
    ASSERT_TRUE(peers);
    ASSERT_EQ((*peers)["hosts"].size(), 3u);
    EXPECT_EQ((*peers)["hosts"][1]["online"], false);

    // Both this host and the spare one list no shares; only "enabled" tells the two cases apart,
    // so it is checked along with the empty list.
    const auto off = session.result({{"cmd", "shared_remote_shares"}, {"hostId", "host-laptop"}});
    ASSERT_TRUE(off);
    EXPECT_EQ((*off)["enabled"], false);
    EXPECT_TRUE((*off)["shares"].empty());
    const auto spare = session.result({{"cmd", "shared_remote_shares"}, {"hostId", "host-spare"}});
    EXPECT_EQ((*spare)["enabled"], true);
    EXPECT_TRUE((*spare)["shares"].empty());

    // Uses call rather than result because the checks below need the whole reply: one reads its
    // "result", the other its "error".
    const auto browse = [&](const std::string& path) {
        return session.call({{"cmd", "shared_remote_browse"},
                             {"hostId", "host-studio"},
                             {"shareId", "sh-open"},
                             {"path", path}});
    };
    EXPECT_EQ(browse("Drafts/Chapter 1")["result"]["entries"][0]["name"], "outline.txt");
    // The path steps into "Drafts" and then up twice, which ends above the share. The answer is an
    // error, not a listing of the parent.
    EXPECT_EQ(browse("Drafts/../..")["error"], "That folder is not there any more.");
}

TEST_F(RemoteHostsTest, CopiesLandOnlyInTheHostsFolder) {
    ASSERT_TRUE(session.ready()) << session.log();
    // Three of the four picks try awkward names: one climbs out of the share, one ends in "..",
    // one starts with a dot. The last is an ordinary file in a subfolder, for comparison.
    const json picks = json::array({{{"rel", "../../outside.txt"}, {"kind", "file"}},
                                    {{"rel", "Drafts/.."}, {"kind", "folder"}},
                                    {{"rel", ".hidden"}, {"kind", "file"}},
                                    {{"rel", "Drafts/notes.md"}, {"kind", "file"}}});
    ASSERT_TRUE(session.result({{"cmd", "shared_remote_download"},
                                {"hostId", "host-studio"},
                                {"shareId", "sh-open"},
                                {"picks", picks}}));
    json job;
    // The job has ten requests in which to reach "done". job keeps the last state seen, so the
    // assertion after the loop shows where it stopped.
    for (int i = 0; i < 10; ++i) {
        const auto jobs = session.result({{"cmd", "shared_remote_jobs"}});
        ASSERT_TRUE(jobs);
        job = (*jobs)[0];
        if (job["state"] == "done") break;
    }
    ASSERT_EQ(job["state"], "done");
    EXPECT_EQ(job["hostName"], "Studio desktop");
    const fs::path folder = job["folder"].get<std::string>();
    EXPECT_EQ(folder.filename(), "From Studio desktop");
    std::vector<std::string> names;
    // The walk starts one level above the host's folder, so a copy that landed beside that folder
    // would add a name to the list and fail the comparison.
    for (const auto& entry : fs::recursive_directory_iterator(folder.parent_path()))
        names.push_back(fs::relative(entry.path(), folder.parent_path()).string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared as
    // a whole. Each pick lands directly in the host's folder under its last path part:
    // "../../outside.txt" becomes "outside.txt" and ".hidden" loses its dot. "Drafts/.." has no
    // usable last part and arrives as "item".
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"From Studio desktop", "From Studio desktop/hidden",
                                        "From Studio desktop/item", "From Studio desktop/notes.md",
                                        "From Studio desktop/outside.txt"}));
}

}  // namespace
}  // namespace omx::test
