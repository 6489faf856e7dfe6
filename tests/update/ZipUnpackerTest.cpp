// The unpacker on small crafted archives: what it refuses, and that nothing lands outside the
// folder it unpacks into.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TestFolders.h"
#include "install/ZipUnpacker.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

namespace fs = std::filesystem;
using Kind = ZipEntry::Kind;

// The stage folder beside a neighbouring folder that holds one file.
class Unpacking : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(stage);
        writeFile(parent / "neighbour" / "kept.txt", "neighbour");
    }

    bool unpack(const std::vector<ZipEntry>& entries) {
        writeZip(home.path() / "update.zip", entries);
        return ZipUnpacker::unpack(home.path() / "update.zip", stage);
    }

    // The stage is still the folder it was, and nothing around it changed.
    void expectNothingOutside() const {
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(stage)));
        EXPECT_EQ(namesIn(parent), (std::vector<std::string>{".Ombrix-update-42", "neighbour"}));
        EXPECT_EQ(namesIn(parent / "neighbour"), std::vector<std::string>{"kept.txt"});
        EXPECT_EQ(readFile(parent / "neighbour" / "kept.txt"), "neighbour");
        EXPECT_EQ(namesIn(home.path()), (std::vector<std::string>{"Apps", "update.zip"}));
    }

    TempHome home;
    fs::path parent = home.path() / "Apps";
    fs::path stage = parent / ".Ombrix-update-42";
};

struct Crafted {
    std::string name;
    std::vector<ZipEntry> entries;
};

TEST_F(Unpacking, RefusesEveryEntryThatNamesTheStageOrLeadsOutOfIt) {
    const std::vector<Crafted> refused = {
        {"folder named dot", {{".", Kind::directory, "", 0755}}},
        {"folder named dot slash", {{"./", Kind::directory, "", 0755}}},
        {"file named dot", {{".", Kind::file, "replaces the stage"}}},
        {"folder named dot dot-slash", {{"././", Kind::directory, "", 0755}}},
        {"link named dot to dot", {{".", Kind::link, "."}}},
        {"link named dot to a neighbour", {{".", Kind::link, "neighbour"}}},
        {"link named dot, then a file through it",
         {{".", Kind::link, "neighbour"}, {"planted.txt", Kind::file, "x"}}},
        {"link named dot slash to the parent", {{"./", Kind::link, ".."}}},
        // The link takes the place of "Ombrix", so its target is resolved from the stage.
        {"link ending in dot to the parent",
         {{"Ombrix/", Kind::directory, "", 0755},
          {"Ombrix/.", Kind::link, ".."},
          {"Ombrix/planted.txt", Kind::file, "x"}}},
        {"link ending in dot to a neighbour", {{"Ombrix/./.", Kind::link, "../neighbour"}}},
        {"link through a dot folder to the parent", {{"./up", Kind::link, ".."}}},
    };
    for (const auto& [name, entries] : refused) {
        SCOPED_TRACE(name);
        fs::remove_all(stage);
        fs::create_directories(stage);
        EXPECT_FALSE(unpack(entries));
        expectNothingOutside();
    }
}

TEST_F(Unpacking, DotComponentsInsideANameAreHarmless) {
    ASSERT_TRUE(unpack({{"./Ombrix/", Kind::directory, "", 0755},
                        {"Ombrix/./Resources/guide.txt", Kind::file, "inside"},
                        {"Ombrix/./link", Kind::link, "Resources/guide.txt"}}));
    EXPECT_EQ(readFile(stage / "Ombrix" / "Resources" / "guide.txt"), "inside");
    EXPECT_EQ(fs::read_symlink(stage / "Ombrix" / "link"), "Resources/guide.txt");
    expectNothingOutside();
}

}  // namespace
}  // namespace omx::test
