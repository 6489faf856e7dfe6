// "Show in Folder" for a finished copy opens only a folder inside this computer's receive
// folder: the path comes from the engine, on behalf of another computer.
#include <filesystem>
#include <fstream>

#include "SharedFixture.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

namespace fs = std::filesystem;

class CopiedFolderTest : public SharedFixture {
protected:
    void SetUp() override {
        SharedFixture::SetUp();
        receive = home.path() / "Ombrix";
        fs::create_directories(receive / "From Desk");
        fs::create_directories(home.path() / "elsewhere");
        std::ofstream(receive / "From Desk" / "run.sh") << "echo\n";
        fs::create_symlink(home.path() / "elsewhere", receive / "escape");
    }

    TempHome home;
    fs::path receive;
};

TEST_F(CopiedFolderTest, OpensOnlyAFolderOfOurs) {
    // The receive folder comes with the settings, asked for on connecting.
    link->connection(true);
    clock.drain();
    reply("settings", CommandResult::success(Json{{"destRoot", ""},
                                                  {"defaultDestRoot", receive.string()},
                                                  {"destRootConfigured", false}}));
    ASSERT_EQ(store->requests().defaultDestFolder.get(), receive.string());

    EXPECT_TRUE(store->openCopiedFolder((receive / "From Desk").string()));
    ASSERT_EQ(workspace.folders.size(), 1u);
    EXPECT_EQ(workspace.folders[0], fs::canonical(receive / "From Desk"));

    EXPECT_FALSE(store->openCopiedFolder((receive / "From Desk" / "run.sh").string()))
        << "a file is never handed to the opener";
    EXPECT_FALSE(store->openCopiedFolder((home.path() / "elsewhere").string()));
    EXPECT_FALSE(store->openCopiedFolder((receive / "escape").string()))
        << "a link out of the receive folder";
    EXPECT_FALSE(
        store->openCopiedFolder((receive / "From Desk" / ".." / ".." / "elsewhere").string()));
    EXPECT_FALSE(store->openCopiedFolder((receive / "gone").string()));
    EXPECT_FALSE(store->openCopiedFolder(""));
    EXPECT_EQ(workspace.folders.size(), 1u);
}

}  // namespace
}  // namespace omx::test
