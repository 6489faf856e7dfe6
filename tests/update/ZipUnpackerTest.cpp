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

// An archive that would unpack to far more than it is, or to too many entries, is refused
// before anything lands in the stage.
TEST_F(Unpacking, RefusesAnArchiveBeyondItsLimitsBeforeWritingAnything) {
    const std::string zeros(8 << 20, '\0');
    std::vector<ZipEntry> many;
    for (int i = 0; i < 50; ++i)
        many.push_back({"Ombrix/" + std::to_string(i), Kind::file, "x"});
    struct Case {
        std::string name;
        std::vector<ZipEntry> entries;
        ZipUnpacker::Limits limits;
    };
    const std::vector<Case> refused = {
        {"zeros far beyond the archive's size",
         {{"Ombrix/", Kind::directory, "", 0755},
          {"Ombrix/small.txt", Kind::file, "first"},
          {"Ombrix/bomb", Kind::file, zeros}},
         {}},
        {"beyond the absolute size",
         {{"Ombrix/a", Kind::file, std::string(600, 'a')},
          {"Ombrix/b", Kind::file, std::string(600, 'b')}},
         {.ratio = 1000, .bytes = 1000}},
        {"too many entries", many, {.entries = 49}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        fs::remove_all(stage);
        fs::create_directories(stage);
        writeZip(home.path() / "update.zip", c.entries);
        EXPECT_FALSE(ZipUnpacker::unpack(home.path() / "update.zip", stage, c.limits));
        EXPECT_TRUE(namesIn(stage).empty());
        expectNothingOutside();
    }
    // Within the limits, the same archives unpack.
    writeZip(home.path() / "update.zip", many);
    EXPECT_TRUE(ZipUnpacker::unpack(home.path() / "update.zip", stage, {.entries = 50}));
    EXPECT_EQ(namesIn(stage / "Ombrix").size(), 50u);
}

}  // namespace
}  // namespace omx::test
