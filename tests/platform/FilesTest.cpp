// Whole-file reads and atomic writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "platform/Files.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

namespace fs = std::filesystem;

// Directory iteration has no promised order, so the names are sorted to be comparable. Hidden
// names are listed too, so a temporary file left behind would show.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// lstat looks at a link itself and not at its target. A path that cannot be examined gives 0,
// which matches none of the modes expected here.
unsigned modeOf(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class FilesTest : public ::testing::Test {
protected:
    TempHome home;
    fs::path file = home.path() / "settings.json";
};

TEST_F(FilesTest, WritesWithExactlyTheModeAndReplacesAtOnce) {
    // Under this mask a plain create with 0644 would give 0600, so seeing 0644 proves that the
    // mode is set in spite of it. The mask belongs to the whole process and is therefore put back
    // below.
    const mode_t previous = ::umask(077);
    // The explicit length of 4 keeps the zero byte and what follows; without it the text would end
    // after the a.
    const std::string binary("a\0b\n", 4);
    EXPECT_FALSE(Files::writeAtomically(file, binary, 0644));
    EXPECT_EQ(modeOf(file), 0644u);
    EXPECT_EQ(Files::read(file), binary);

    EXPECT_FALSE(Files::writeAtomically(file, "second", 0600));
    // The mode follows the latest call and is not inherited from the file being replaced, which
    // had 0644.
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(Files::read(file), "second");
    ::umask(previous);
    // No temporary file stays beside it.
    EXPECT_EQ(namesIn(home.path()), std::vector<std::string>{"settings.json"});
}

TEST_F(FilesTest, AFailedWriteLeavesThePathAsItWas) {
    ASSERT_FALSE(Files::writeAtomically(file, "kept", 0600));
    // With Existing::keep a name already in use is an error. The arrow reads the returned error
    // directly, so the call must have failed.
    EXPECT_EQ(Files::writeAtomically(file, "new", 0600, Files::Existing::keep)->message,
              file.string() + ": File exists");
    EXPECT_EQ(Files::read(file), "kept");

    // Missing parent folders are not created; the write fails and the error names the full path
    // asked for.
    const auto error = Files::writeAtomically(home.path() / "no-folder" / "x", "x", 0600);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message,
              (home.path() / "no-folder" / "x").string() + ": No such file or directory");
    EXPECT_EQ(namesIn(home.path()), std::vector<std::string>{"settings.json"});

    // Existing::keep refuses only a name in use, so a free one is written as usual.
    EXPECT_FALSE(Files::writeAtomically(home.path() / "fresh", "new", 0600, Files::Existing::keep));
    EXPECT_EQ(Files::read(home.path() / "fresh"), "new");
    EXPECT_EQ(namesIn(home.path()), (std::vector<std::string>{"fresh", "settings.json"}));
}

// A link at the name is replaced, never written through.
TEST_F(FilesTest, ReplacesALinkAtThePathRatherThanItsTarget) {
    ASSERT_FALSE(Files::writeAtomically(home.path() / "target", "target", 0644));
    // The link's target is relative and is resolved from the link's own folder, so it leads to the
    // file just written.
    fs::create_symlink("target", file);
    ASSERT_FALSE(Files::writeAtomically(file, "new", 0600));
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(Files::read(file), "new");
    EXPECT_EQ(Files::read(home.path() / "target"), "target");
}

TEST_F(FilesTest, ReadsOnlyAWholeRegularFile) {
    ASSERT_FALSE(Files::writeAtomically(file, "0123456789", 0644));
    fs::create_symlink("settings.json", home.path() / "link");
    ::mkfifo((home.path() / "pipe").c_str(), 0600);
    fs::create_directory(home.path() / "folder");
    struct Case {
        std::string name;
        fs::path path;
        Files::ReadOptions options;
        std::optional<std::string> text;
        bool missing = false;
    };
    // The text has 10 bytes: a limit of 10 still reads it, and a limit of 9 refuses it whole
    // instead of cutting it short. The pipe has no writer, so a plain blocking open would hang the
    // test.
    const std::vector<Case> cases = {
        {"a file", file, {}, "0123456789"},
        {"at the limit", file, {.limit = 10}, "0123456789"},
        {"over the limit", file, {.limit = 9}, std::nullopt},
        {"through a link", home.path() / "link", {}, "0123456789"},
        {"a link not followed", home.path() / "link", {.followLink = false}, std::nullopt},
        {"a pipe, never waited on", home.path() / "pipe", {}, std::nullopt},
        {"a folder", home.path() / "folder", {}, std::nullopt},
        {"nothing", home.path() / "missing", {}, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new error for each case keeps the missing flag of one from showing in the next.
        Files::Error error;
        EXPECT_EQ(Files::read(c.path, c.options, &error), c.text);
        // Only a path with nothing at it counts as missing. The pipe, the folder and the over-long
        // file exist but are refused, so a caller can tell the two apart.
        EXPECT_EQ(error.missing, c.missing);
        if (!c.text) {
            EXPECT_TRUE(error.message.starts_with(c.path.string() + ": ")) << error.message;
        }
    }
}

}  // namespace
}  // namespace omx::test
