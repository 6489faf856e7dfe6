// Opening at login through an XDG autostart entry, and the quoting of its Exec line.
#include <gtest/gtest.h>

#include <cstdlib>

#include "desktop/DesktopEntry.h"
#include "desktop/LoginItem.h"
#include "support/TempHome.h"
#include "update/TestFolders.h"

namespace omx::test {
namespace {

namespace fs = std::filesystem;

// Two layers are written and then undone in reverse. quoteExecArgument makes the quoted command
// argument and escape makes that a desktop entry value; on the way back the value is unescaped
// first and execArguments then splits and unquotes it.
TEST(DesktopEntryExec, QuotesEveryReservedCharacterAndReadsItBack) {
    struct Case {
        std::string argument;
        std::string written;  // as it stands in the file after "Exec="
    };
    // The layers multiply backslashes. A quote becomes \" by quoting and \\" by escaping, and a
    // single backslash becomes two and then four. A percent sign is doubled because Exec uses it
    // for field codes. In the last case the argument holds a real tab, while the raw string holds
    // a backslash and a t.
    const Case cases[] = {
        {"/opt/Ombrix/OMXPanel", R"("/opt/Ombrix/OMXPanel")"},
        {"/home/me/My Apps/OMXPanel", R"("/home/me/My Apps/OMXPanel")"},
        {"/home/me/100%/OMXPanel", R"("/home/me/100%%/OMXPanel")"},
        {R"(/home/me/say "hi"/OMXPanel)", R"("/home/me/say \\"hi\\"/OMXPanel")"},
        {"/home/me/$HOME/`id`/OMXPanel", R"("/home/me/\\$HOME/\\`id\\`/OMXPanel")"},
        {R"(/home/me/back\slash/OMXPanel)", R"("/home/me/back\\\\slash/OMXPanel")"},
        {"/home/me/tab\there/OMXPanel", R"("/home/me/tab\there/OMXPanel")"},
    };
    for (const auto& [argument, written] : cases) {
        SCOPED_TRACE(argument);
        EXPECT_EQ(DesktopEntry::escape(DesktopEntry::quoteExecArgument(argument)), written);
        // The bare --hidden after the quoted argument checks that splitting goes on correctly past
        // the closing quote.
        const auto entry = DesktopEntry::parse("[Desktop Entry]\nExec=" + written + " --hidden\n");
        const auto arguments = DesktopEntry::execArguments(*entry.value("Exec"));
        ASSERT_TRUE(arguments);
        EXPECT_EQ(*arguments, (std::vector<std::string>{argument, "--hidden"}));
    }
    // An unclosed quote gives no arguments at all rather than a partial list.
    EXPECT_EQ(DesktopEntry::execArguments(R"("/never/closed)"), std::nullopt);
}

class LoginItemFixture : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("XDG_CONFIG_HOME", (home.path() / "config").c_str(), 1); }

    // Declared before executable, whose initialiser reads the path.
    TempHome home;
    // A space, a "%" and a quote: each would change the command if written bare.
    std::string executable = (home.path() / "My Apps" / "100% \"Ombrix\"" / "OMXPanel").string();
};

TEST_F(LoginItemFixture, WritesAnEntryThatStartsThisCopyAndRemovesIt) {
    EXPECT_EQ(LoginItem::standardFolder(), home.path() / "config" / "autostart");
    const LoginItem item(LoginItem::standardFolder(), executable);
    EXPECT_FALSE(item.isOn());

    ASSERT_TRUE(item.set(true));
    EXPECT_TRUE(item.isOn());
    const auto text = readFile(home.path() / "config" / "autostart" / LoginItem::kEntryName);
    // The leading line break ties the match to the start of a line. After C++ unescaping, the
    // expected text has two backslashes before each inner quote and a doubled percent sign.
    EXPECT_NE(text.find("\nExec=\"" + (home.path() / "My Apps").string() +
                        "/100%% \\\\\"Ombrix\\\\\"/OMXPanel\"\n"),
              std::string::npos)
        << text;
    // rfind with position 0 can only match at the very start, so this checks that the file begins
    // with the group header and the type.
    EXPECT_EQ(text.rfind("[Desktop Entry]\nType=Application\n", 0), 0u);
    EXPECT_EQ(namesIn(home.path() / "config" / "autostart"),
              std::vector<std::string>{LoginItem::kEntryName});
    // Another copy does not count as on.
    EXPECT_FALSE(LoginItem(LoginItem::standardFolder(), executable + "2").isOn());

    // Switching off deletes the file. Doing it again with no file present still succeeds, so
    // callers need not ask isOn first.
    ASSERT_TRUE(item.set(false));
    EXPECT_FALSE(item.isOn());
    EXPECT_FALSE(fs::exists(item.entryFile()));
    EXPECT_TRUE(item.set(false));

    ::unsetenv("XDG_CONFIG_HOME");
    // With the variable unset the folder falls back to .config in the home folder. SetUp sets the
    // variable again for the next test.
    EXPECT_EQ(LoginItem::standardFolder(), home.path() / ".config" / "autostart");
}

TEST_F(LoginItemFixture, IsOffWhenTheEntryIsHiddenOrSwitchedOff) {
    const LoginItem item(LoginItem::standardFolder(), executable);
    const auto base = LoginItem::entryText(executable);
    const std::string enabled = "X-GNOME-Autostart-enabled=true\n";
    // The line must occur in the entry text exactly as written here: if find returned npos,
    // replace would throw.
    const auto switchedOff = std::string(base).replace(base.find(enabled), enabled.size(),
                                                       "X-GNOME-Autostart-enabled=false\n");
    for (const auto& text : {base + "Hidden=true\n", switchedOff}) {
        SCOPED_TRACE(text);
        writeFile(item.entryFile(), text);
        EXPECT_FALSE(item.isOn());
    }
    writeFile(item.entryFile(), base + "Hidden=false\n");
    EXPECT_TRUE(item.isOn());
    // Only the first line is exchanged, so every key is still there but under another group. Keys
    // outside [Desktop Entry] must not count.
    writeFile(item.entryFile(), "[Other Group]\n" + base.substr(base.find('\n') + 1));
    EXPECT_FALSE(item.isOn());
}

TEST_F(LoginItemFixture, ReportsAFailureToWrite) {
    // A plain file at the folder's path makes creating the folder fail for every user, whereas
    // permission bits would not stop root.
    writeFile(home.path() / "config" / "autostart", "a file where the folder belongs");
    const LoginItem item(LoginItem::standardFolder(), executable);
    EXPECT_FALSE(item.set(true));
    EXPECT_FALSE(item.isOn());
}

}  // namespace
}  // namespace omx::test
