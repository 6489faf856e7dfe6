/*
 * Checks how the desktop entry that makes the application the handler of its URLs is written, from
 * the escaping of single values to the installed file. The first tests are pure: text goes in, and
 * the escaped form or the value read back is compared. The install tests use a temporary home and
 * scripted processes, so they see both the file left in the applications folder and the exact
 * commands that were asked for. The background test adds a worker and a main thread that run only
 * when told to, which makes the order between them visible.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "desktop/DesktopEntry.h"
#include "desktop/UrlHandlerEntry.h"
#include "support/FakeProcesses.h"
#include "support/FakeScheduler.h"
#include "support/ManualBackground.h"
#include "support/TempHome.h"

namespace omx {
namespace {

namespace fs = std::filesystem;

struct ExecCase {
    const char* name;
    std::string argument;
    // No value means the argument cannot be written in an entry at all.
    std::optional<std::string> value;
};

class ExecArgument : public testing::TestWithParam<ExecCase> {};

TEST_P(ExecArgument, QuotesAndEscapesInTheOrderAReaderUndoesThem) {
    EXPECT_EQ(UrlHandlerEntry::execArgument(GetParam().argument), GetParam().value);
}

// A double quote, dollar or backtick takes one backslash from the quoting rule, which the string
// value then doubles: a"b becomes a\\"b. A newline is touched by the second step alone, so it
// keeps a single backslash, and a percent sign is doubled because a lone one starts a field code
// such as %u.
INSTANTIATE_TEST_SUITE_P(
    Table, ExecArgument,
    testing::Values(
        ExecCase{"plain", "/opt/Ombrix/OMXPanel", R"("/opt/Ombrix/OMXPanel")"},
        ExecCase{"space", "/home/a b/OMXPanel", R"("/home/a b/OMXPanel")"},
        ExecCase{"percent", "/x%y/OMXPanel", R"("/x%%y/OMXPanel")"},
        ExecCase{"quote_dollar_backtick", "/a\"$`/p", R"("/a\\"\\$\\`/p")"},
        // A backslash: escaped for the quoting rule, and both again for the string value.
        ExecCase{"backslash", "/a\\b", R"("/a\\\\b")"}, ExecCase{"newline", "/a\nb", "\"/a\\nb\""},
        ExecCase{"single_quote_and_semicolon", "/it's;x", R"("/it's;x")"},
        ExecCase{"non_ascii", "/h\xC3\xA9/OMXPanel", "\"/h\xC3\xA9/OMXPanel\""},
        ExecCase{"not_utf8", "/h\xE9/OMXPanel", std::nullopt},
        ExecCase{"control_character", "/a\x01", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopEntryValue, EveryStringReadsBackAsWritten) {
    struct Case {
        std::string value;
        std::string written;  // as it stands in the file after "Key="
    };
    // Only the outermost blank at each end needs \s, since a reader trims plain blanks there: of
    // two leading blanks the second stays as it is. The value back\s has to double its backslash,
    // or it would read back as "back" and a blank.
    const Case cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"a b", "a b"},
        {" lead", "\\slead"},
        {"trail ", "trail\\s"},
        {"  both  ", "\\s both \\s"},
        {" ", "\\s"},
        {"  ", "\\s\\s"},
        {"\ttab\t", "\\ttab\\t"},
        {"line\nbreak\r", "line\\nbreak\\r"},
        {"back\\s", "back\\\\s"},
        {"\\", "\\\\"},
    };
    for (const auto& [value, written] : cases) {
        SCOPED_TRACE("[" + value + "]");
        EXPECT_EQ(DesktopEntry::escape(value), written);
        // Blanks around "=" are not part of the value.
        for (const char* separator : {"=", " = "}) {
            const auto entry = DesktopEntry::parse("[Desktop Entry]\nKey" + std::string(separator) +
                                                   written + "\n");
            EXPECT_EQ(entry.value("Key"), value);
        }
    }
}

// A file that cannot be opened reads as empty text, so a missing entry shows up as a failed
// comparison.
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class UrlHandlerEntryInstall : public testing::Test {
protected:
    test::TempHome home;
    test::FakeProcesses processes;
    // These paths are built from the home during member initialisation, so the home has to be
    // declared before them.
    fs::path entryTemplate = home.path() / "ombrix.desktop";
    fs::path folder = home.path() / "share" / "applications";
    // The blank in the folder name makes the quotes around Exec matter.
    fs::path executable = home.path() / "my apps" / "OMXPanel";
    std::string defaultHandler = "other.desktop\n";

    void SetUp() override {
        std::ofstream(entryTemplate) << "[Desktop Entry]\nName=Ombrix\nExec=OMXPanel %u\n"
                                        "MimeType=x-scheme-handler/ombrix;\nX-Ombrix-BundlePath=\n";
        // The handler is looked up at each query, so a test can change it after SetUp. The other
        // commands succeed with no output.
        processes.runAnswer = [this](const test::FakeProcesses::Call& call) {
            ProcessOutput output{0, ""};
            if (call.arguments.at(0) == "query") output.standardOutput = defaultHandler;
            return std::optional<ProcessOutput>(output);
        };
    }
};

TEST_F(UrlHandlerEntryInstall, WritesTheEntryForThisExecutableAndClaimsTheUrls) {
    EXPECT_EQ(UrlHandlerEntry::install(entryTemplate, executable, folder, processes),
              UrlHandlerEntry::Installed::written);
    // %u stays outside the quotes, as a field code and not part of the path. The bundle path is a
    // plain string value and takes no quotes.
    EXPECT_EQ(readFile(folder / "ombrix.desktop"),
              "[Desktop Entry]\nName=Ombrix\nExec=\"" + executable.string() +
                  "\" %u\nMimeType=x-scheme-handler/ombrix;\nX-Ombrix-BundlePath=" +
                  executable.parent_path().string() + "\n");
    using Call = test::FakeProcesses::Call;
    // The claim comes last and depends on the query, which here names other.desktop.
    EXPECT_EQ(processes.runs,
              (std::vector<Call>{
                  {UrlHandlerEntry::kUpdateDatabase, {folder.string()}},
                  {UrlHandlerEntry::kXdgMime, {"query", "default", "x-scheme-handler/ombrix"}},
                  {UrlHandlerEntry::kXdgMime,
                   {"default", "ombrix.desktop", "x-scheme-handler/ombrix"}}}));
}

TEST_F(UrlHandlerEntryInstall, LeavesAnUpToDateEntryAndTheUsersChoiceAlone) {
    UrlHandlerEntry::install(entryTemplate, executable, folder, processes);
    // Forgets the three commands of the first install, so the counts below belong to the later
    // ones.
    processes.runs.clear();
    EXPECT_EQ(UrlHandlerEntry::install(entryTemplate, executable, folder, processes),
              UrlHandlerEntry::Installed::unchanged);
    EXPECT_TRUE(processes.runs.empty());

    // The application moved: the entry follows it, and it is the handler again.
    defaultHandler = "ombrix.desktop\n";
    EXPECT_EQ(UrlHandlerEntry::install(entryTemplate, home.path() / "OMXPanel", folder, processes),
              UrlHandlerEntry::Installed::written);
    EXPECT_NE(readFile(folder / "ombrix.desktop")
                  .find("Exec=\"" + (home.path() / "OMXPanel").string() + "\""),
              std::string::npos);
    // The database update and the query; the claim is left out because the query already names
    // this entry.
    EXPECT_EQ(processes.runs.size(), 2u);
}

TEST_F(UrlHandlerEntryInstall, WithoutTheToolsTheEntryIsStillWritten) {
    processes.runAnswer = [](const auto&) { return std::optional<ProcessOutput>(); };
    EXPECT_EQ(UrlHandlerEntry::install(entryTemplate, executable, folder, processes),
              UrlHandlerEntry::Installed::written);
    // One run fewer than when the query names another handler: without an answer no claim follows.
    EXPECT_EQ(processes.runs.size(), 2u);
}

TEST_F(UrlHandlerEntryInstall, FailsWithoutATemplateOrForAnUnwritablePath) {
    EXPECT_EQ(UrlHandlerEntry::install(home.path() / "none", executable, folder, processes),
              UrlHandlerEntry::Installed::failed);
    // The template is good here, so the failure comes from the path: the byte FF never occurs in
    // UTF-8.
    EXPECT_EQ(UrlHandlerEntry::install(entryTemplate, "/a\xFF/OMXPanel", folder, processes),
              UrlHandlerEntry::Installed::failed);
    EXPECT_FALSE(fs::exists(folder / "ombrix.desktop"));
}

TEST_F(UrlHandlerEntryInstall, InTheBackgroundTheWorkerWritesAndTheMainThreadHearsTheOutcome) {
    test::ManualBackground worker;
    test::FakeScheduler mainThread;
    std::vector<UrlHandlerEntry::Installed> outcomes;
    const auto registerNow = [&](const fs::path& entry) {
        UrlHandlerEntry::installInBackground(
            [&](std::function<void()> job) { worker.run(std::move(job)); }, mainThread, processes,
            entry, executable, folder,
            [&](UrlHandlerEntry::Installed outcome) { outcomes.push_back(outcome); });
    };
    registerNow(entryTemplate);
    // Draining the main thread first shows that the install was not queued there.
    mainThread.drain();
    EXPECT_FALSE(fs::exists(folder / "ombrix.desktop"));
    EXPECT_TRUE(processes.runs.empty());

    EXPECT_EQ(worker.runAll(), 1u);
    EXPECT_TRUE(fs::exists(folder / "ombrix.desktop"));
    EXPECT_EQ(processes.runs.size(), 3u);
    // The file is already written, but the outcome waits for the main thread's next turn.
    EXPECT_TRUE(outcomes.empty());
    mainThread.drain();
    EXPECT_EQ(outcomes,
              std::vector<UrlHandlerEntry::Installed>{UrlHandlerEntry::Installed::written});

    // A failure is reported the same way. The path is a temporary that ends with this call, before
    // the worker runs the job.
    registerNow(home.path() / "none");
    worker.runAll();
    mainThread.drain();
    EXPECT_EQ(outcomes.back(), UrlHandlerEntry::Installed::failed);
}

TEST(DesktopEntryFolder, FollowsXdgDataHome) {
    EXPECT_EQ(UrlHandlerEntry::applicationsFolder("/data", "/home/u"),
              fs::path("/data/applications"));
    // A relative data home is ignored, and so is a null one, which is what getenv gives for an
    // unset variable; both fall back to .local/share in the home.
    EXPECT_EQ(UrlHandlerEntry::applicationsFolder("rel", "/home/u"),
              fs::path("/home/u/.local/share/applications"));
    EXPECT_EQ(UrlHandlerEntry::applicationsFolder(nullptr, "/home/u"),
              fs::path("/home/u/.local/share/applications"));
}

}  // namespace
}  // namespace omx
