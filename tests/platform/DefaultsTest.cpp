/*
 * Checks typed settings first in a memory store, for the rules about types, and then in a JSON
 * file, for what reaches the disk and what happens when it cannot. The file tests share a fixture
 * with a throw-away home, and most reopen the path with a second store to see what was really
 * saved. Failures are staged with broken content, permissions or a folder in the file's place, and
 * are observed through the report callback and the save listener. The permission checks run as
 * another user where one is available.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/Defaults.h"
#include "support/MemoryDefaults.h"
#include "support/OtherUser.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

using Type = Defaults::Type;

TEST(Defaults, TellsAbsentFromAnotherType) {
    MemoryDefaults defaults;
    defaults.put("flag", true);
    defaults.put("count", 3);
    // This is 2^64 - 1, beyond a signed 64-bit integer, so its type is other rather than integer
    // and it cannot be read as a wrapped number.
    defaults.put("huge", 18446744073709551615ULL);
    defaults.put("scale", 1.0);
    defaults.put("name", "x");
    // Braces around a pair that starts with a text make a JSON object, while the plain values of
    // the next line make an array. Only the object counts as a dictionary.
    defaults.put("map", {{"a", 1}});
    defaults.put("list", {1, 2});
    defaults.put("null", nullptr);
    struct Case {
        const char* key;
        Type type;
    };
    for (const auto& c : std::vector<Case>{{"flag", Type::boolean},
                                           {"count", Type::integer},
                                           {"huge", Type::other},
                                           {"scale", Type::real},
                                           {"name", Type::text},
                                           {"map", Type::dictionary},
                                           {"list", Type::other},
                                           {"null", Type::absent},
                                           {"missing", Type::absent}}) {
        EXPECT_EQ(defaults.type(c.key), c.type) << c.key;
    }
    // A typed read of another type answers none, and never converts.
    EXPECT_EQ(defaults.boolean("count"), std::nullopt);
    // The stored 3 is not widened to 3.0. In the same way, the next line does not narrow 1.0 to 1.
    EXPECT_EQ(defaults.real("count"), std::nullopt);
    EXPECT_EQ(defaults.integer("scale"), std::nullopt);
    EXPECT_EQ(defaults.text("flag"), std::nullopt);
    EXPECT_EQ(defaults.dictionary("list"), std::nullopt);
    // Presence is wider than the typed reads: a list has no reader of its own here and still
    // counts as present, while a stored null counts as absent.
    EXPECT_TRUE(defaults.has("list"));
    EXPECT_FALSE(defaults.has("null"));
}

class JsonFileDefaultsTest : public ::testing::Test {
protected:
    TempHome home;
    // It is built from home, so home must stay declared before it. Neither the file nor its
    // folders exist yet; a test that needs them creates them, and the others rely on the first
    // save to do so.
    std::filesystem::path file = home.path() / ".config" / "Ombrix" / "defaults.json";
};

TEST_F(JsonFileDefaultsTest, EveryTypeSurvivesAReopen) {
    {
        // The inner scope destroys this store before the next one opens, so the values checked
        // below can come only from the file.
        JsonFileDefaults defaults(file);
        defaults.setBoolean("omx.newestFirst", false);
        defaults.setInteger("omx.hoverTipSeconds", -7);
        defaults.setReal("omx.textScale", 1.0);
        defaults.setText("lastSignedInEmail", "a@b.c");
        defaults.setDictionary("inviteConfirmed", {{"a@b.c", 1700000000}});
        // An array is no dictionary, so this call stores nothing and the key is still absent after
        // the reopen.
        defaults.setDictionary("ignored", nlohmann::json::array());
        // Set and then removed, to show that a removal reaches the file as well.
        defaults.setText("gone", "x");
        defaults.remove("gone");
    }
    JsonFileDefaults defaults(file);
    EXPECT_EQ(defaults.boolean("omx.newestFirst"), false);
    EXPECT_EQ(defaults.integer("omx.hoverTipSeconds"), -7);
    EXPECT_EQ(defaults.type("omx.textScale"), Type::real);  // 1.0 stays a double
    EXPECT_EQ(defaults.real("omx.textScale"), 1.0);
    EXPECT_EQ(defaults.text("lastSignedInEmail"), "a@b.c");
    EXPECT_EQ(defaults.dictionary("inviteConfirmed"), (nlohmann::json{{"a@b.c", 1700000000}}));
    EXPECT_FALSE(defaults.has("ignored"));
    EXPECT_FALSE(defaults.has("gone"));

    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask keeps only the permission bits; 0600 lets the owner alone read and write the
    // settings.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST_F(JsonFileDefaultsTest, AnUnreadableFileIsKeptAside) {
    // Nested so deeply that reading a value (a copy) would exhaust the stack.
    const std::string deep =
        R"({"anything":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    for (const std::string& content : {std::string("{ not json"), deep}) {
        // The trace is cut to 20 characters because the nested content is over 200,000 long.
        SCOPED_TRACE(content.substr(0, 20));
        // The file kept in the previous round would still hold this name, and the new one would
        // then be kept under another, as a later test shows with its -2 suffix.
        std::filesystem::remove(file.string() + ".unreadable");
        std::filesystem::create_directories(file.parent_path());
        // The unnamed stream closes at the end of this statement, so the content is on disk before
        // the store opens it.
        std::ofstream(file) << content;
        JsonFileDefaults defaults(file);
        EXPECT_FALSE(defaults.has("anything"));
        defaults.setBoolean("omx.simpleMode", true);
        std::ifstream kept(file.string() + ".unreadable");
        // The empty braces stand for the end-of-stream iterator, and the parentheses around the
        // first argument keep this from being read as a function declaration.
        std::string text((std::istreambuf_iterator<char>(kept)), {});
        EXPECT_EQ(text, content);
        EXPECT_EQ(JsonFileDefaults(file).boolean("omx.simpleMode"), true);
        std::filesystem::remove(file);
    }
}

// A user whose settings are lost or not saved learns it from the log.
TEST_F(JsonFileDefaultsTest, ReportsWhatTheUserWouldNotOtherwiseLearn) {
    // All the stores below add to this one list, so the expected sizes are running totals: 0, 1, 2
    // and then 3.
    std::vector<std::string> reports;
    const auto report = [&](const std::string& message) { reports.push_back(message); };
    { JsonFileDefaults missing(file, report); }
    // A missing file is the normal first start and not a loss, so it is not reported.
    EXPECT_TRUE(reports.empty());

    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "{ not json";
    { JsonFileDefaults unreadable(file, report); }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "The settings file was not JSON; it is kept as " + file.string() +
                              ".unreadable and the settings start from their defaults");

    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    {
        // This store stays open for the change below, since the failed save is reported only when
        // a value is set.
        JsonFileDefaults folder(file, report);
        ASSERT_EQ(reports.size(), 2u);
        EXPECT_EQ(reports[1],
                  "Could not read the settings: " + file.string() + ": not a regular file");
        // The folder in the file's place cannot be replaced by a file.
        folder.setBoolean("omx.simpleMode", true);
        ASSERT_EQ(reports.size(), 3u);
        // Only the start is compared, as the rest is the reason for the failure.
        EXPECT_TRUE(reports[2].starts_with("Could not save the settings: " + file.string() + ": "))
            << reports[2];
    }
}

// A file that cannot be opened gives an empty text instead of an error, so a comparison with the
// expected content simply fails.
std::string contentOf(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A file this user may not read still holds every setting: it is kept aside, never replaced,
// and one kept aside before stays too.
TEST_F(JsonFileDefaultsTest, AFileThatCannotBeReadIsKeptAsideAndNothingIsLost) {
    const std::string stored = R"({"lastSignedInEmail": "a@b.c"})";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << stored;
    // This takes the first name for a file kept aside, so the store has to move on to
    // .unreadable-2.
    std::ofstream(file.string() + ".unreadable") << "earlier";
    ::chmod(file.c_str(), 0);
    // The check answers a single bool instead of using test macros, so the same lambda can be
    // called directly or handed to OtherUser::run.
    const auto check = [this] {
        std::vector<std::string> reports;
        JsonFileDefaults defaults(file, [&](const std::string& m) { reports.push_back(m); });
        std::vector<std::string> failures;
        defaults.onSaveFailed([&](const std::string& why) { failures.push_back(why); });
        defaults.setBoolean("omx.simpleMode", true);
        // The file was given mode 0 above, so the one kept aside is made readable before its text
        // is compared.
        const auto aside = file.string() + ".unreadable-2";
        ::chmod(aside.c_str(), 0600);
        // No save failed, because moving the old file away freed its path. Of the two reports, the
        // second tells where the old settings are.
        return failures.empty() && contentOf(aside) == R"({"lastSignedInEmail": "a@b.c"})" &&
               contentOf(file.string() + ".unreadable") == "earlier" &&
               JsonFileDefaults(file).boolean("omx.simpleMode") == true && reports.size() == 2 &&
               reports[1] == "The settings file could not be read; it is kept as " + aside +
                                 " and the settings start from their defaults";
    };
    if (OtherUser::available()) {
        // Root reads every file: the check runs as a user who cannot.
        OtherUser::give(home.path());
        EXPECT_TRUE(OtherUser::run(check));
    } else {
        EXPECT_TRUE(check());
    }
}

// Where nothing can be kept aside either, no change is saved over the file, and the listener
// hears of each change that was not saved.
TEST_F(JsonFileDefaultsTest, AFileThatCanNeitherBeReadNorKeptAsideIsNeverReplaced) {
    std::filesystem::create_directories(file.parent_path());
    // The text itself can be read but is not JSON. Mode 0500 on the folder then forbids creating
    // or renaming entries in it, so the file can be neither moved aside nor replaced.
    std::ofstream(file) << "{ not json";
    ::chmod(file.parent_path().c_str(), 0500);
    const auto check = [this] {
        JsonFileDefaults defaults(file);
        std::vector<std::string> failures;
        defaults.onSaveFailed([&](const std::string& why) { failures.push_back(why); });
        defaults.setBoolean("omx.simpleMode", true);
        defaults.setBoolean("omx.simpleMode", false);
        // Two changes give two failures, so the listener is not told just once per store.
        return contentOf(file) == "{ not json" && failures.size() == 2 &&
               failures[0] == file.string() + ": the file there could not be read";
    };
    if (OtherUser::available()) {
        OtherUser::give(home.path());
        EXPECT_TRUE(OtherUser::run(check));
    } else {
        EXPECT_TRUE(check());
    }
    ::chmod(file.parent_path().c_str(), 0700);
}

TEST_F(JsonFileDefaultsTest, AChangeThatCannotBeSavedIsTold) {
    // This makes a folder of the last path component too, so a folder stands where the file should
    // go and the save must fail.
    std::filesystem::create_directories(file);
    JsonFileDefaults defaults(file);
    std::vector<std::string> failures;
    defaults.onSaveFailed([&](const std::string& why) { failures.push_back(why); });
    defaults.setBoolean("omx.simpleMode", true);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(failures[0].starts_with(file.string() + ": ")) << failures[0];
    // A null listener ends the reports. The next change meets the same folder, yet the count stays
    // at 1.
    defaults.onSaveFailed(nullptr);
    defaults.setBoolean("omx.simpleMode", false);
    EXPECT_EQ(failures.size(), 1u);
}

TEST_F(JsonFileDefaultsTest, StandardPathFollowsXdgConfigHome) {
    struct Case {
        const char* value;  // nullptr: unset
        std::string expected;
    };
    const auto fallback = (home.path() / ".config/Ombrix/defaults.json").string();
    // Unset, empty and relative values all fall back to .config in the home folder; only the
    // absolute path is used.
    for (const auto& c : std::vector<Case>{{nullptr, fallback},
                                           {"", fallback},
                                           {"relative/dir", fallback},
                                           {"/xdg/config", "/xdg/config/Ombrix/defaults.json"}}) {
        if (c.value) {
            ::setenv("XDG_CONFIG_HOME", c.value, 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
        EXPECT_EQ(JsonFileDefaults::standardPath().string(), c.expected)
            << (c.value ? c.value : "unset");
    }
}

}  // namespace
}  // namespace omx::test
