/*
 * Runs PanelLog against real files in a temporary home folder and reads back what it left there. A
 * fake clock fixes the time, so whole lines can be compared, stamp included. Each test writes,
 * flushes and only then looks at the file. The later tests plant links, foreign folders and open
 * modes first and check that other files keep their content or that the mode is put right.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "engine/PanelLog.h"
#include "support/FakeScheduler.h"
#include "support/OtherUser.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

// A file that cannot be opened reads as empty text, so a missing log shows up as a failed
// comparison and not as an exception.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every test gets its own home folder and clock. file() spells out the expected place by hand
// instead of asking the log for it.
class PanelLogTest : public ::testing::Test {
protected:
    TempHome home;
    FakeScheduler clock{1769879109000};  // 2026-01-31T17:05:09Z
    std::filesystem::path file() const { return home.path() / ".omx" / "panel.log"; }
};

TEST_F(PanelLogTest, FirstLineCreatesThePrivateLog) {
    PanelLog log(clock);
    log.write("started (build 7)");
    log.flush();
    EXPECT_EQ(readAll(file()), "2026-01-31T17:05:09Z started (build 7)\n");
    struct stat info {};
    ASSERT_EQ(::stat(file().c_str(), &info), 0);
    // The mask drops the file type bits; what is left must be read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(PanelLogTest, LinesKeepTheirOrderAndTheirOwnTime) {
    PanelLog log(clock);
    // The log adds its own line end even when the text has one, so "first\n" is followed by an
    // empty line.
    log.write("first\n");
    // 17:05:09 plus 1500 ms is 17:05:10.5, stamped as 17:05:10: the fraction is cut off.
    clock.advance(Millis{1500});
    log.write("second");
    log.flush();
    EXPECT_EQ(readAll(file()), "2026-01-31T17:05:09Z first\n\n2026-01-31T17:05:10Z second\n");
}

TEST_F(PanelLogTest, RotatesOnlyAFileLargerThanTheLimit) {
    // The limit itself still fits: 200000 bytes are appended to, 200001 are rotated away. Both
    // rounds use the same folder, so both files are written afresh each time.
    for (const std::uintmax_t size : {200000u, 200001u}) {
        SCOPED_TRACE(size);
        std::filesystem::create_directories(file().parent_path());
        std::ofstream(file(), std::ios::trunc) << std::string(size, 'a');
        std::ofstream(file().string() + ".1", std::ios::trunc) << "older";
        PanelLog log(clock);
        log.write("next");
        log.flush();
        const std::string line = "2026-01-31T17:05:09Z next\n";
        if (size == 200000) {
            EXPECT_EQ(std::filesystem::file_size(file()), size + line.size());
            EXPECT_EQ(readAll(file().string() + ".1"), "older");
        } else {
            // After a rotation the log holds only the new line, and the old content has replaced
            // "older" in ".1".
            EXPECT_EQ(readAll(file()), line);
            EXPECT_EQ(std::filesystem::file_size(file().string() + ".1"), size);
        }
    }
}

TEST_F(PanelLogTest, AnUnwritableLogDropsLinesSilently) {
    // The home folder is a regular file, so ".omx" cannot be made.
    const auto notAFolder = home.path() / "file";
    // The second constructor argument below takes the place of the home folder.
    std::ofstream(notAFolder) << "x";
    PanelLog log(clock, notAFolder);
    log.write("lost");
    log.flush();
    EXPECT_FALSE(std::filesystem::exists(notAFolder.string() + "/.omx"));

    // A log that can write shows the difference, and its file holds no trace of the lost line.
    PanelLog working(clock);
    working.write("kept");
    working.flush();
    EXPECT_EQ(readAll(file()), "2026-01-31T17:05:09Z kept\n");
}

// A hostile home folder: the log is written only into a private folder of ours, never
// through a link, and a folder of ours that others may write to is made private again.
TEST_F(PanelLogTest, WritesNothingThroughALinkNorIntoAnotherUsersFolder) {
    // This file is the witness: a line written through one of the planted links would change its
    // content.
    const auto bashrc = home.path() / ".bashrc";
    std::ofstream(bashrc) << "# mine\n";
    const auto planted = home.path() / "planted";
    std::filesystem::create_directories(planted);
    std::filesystem::create_symlink(bashrc, planted / "panel.log");
    const auto omx = home.path() / ".omx";
    struct Case {
        const char* name;
        std::function<void()> plant;
    };
    const std::vector<Case> cases{
        {"the folder is a link to another user's folder",
         [&] {
             // Two links in a row: .omx leads to the planted folder, whose panel.log leads on to
             // .bashrc.
             std::filesystem::create_directory_symlink(planted, omx);
             if (OtherUser::available()) OtherUser::give(planted);
         }},
        {"the log is a link",
         [&] {
             std::filesystem::create_directories(omx);
             std::filesystem::create_symlink(bashrc, omx / "panel.log");
         }},
        {"the log is a second name of another file",
         [&] {
             // A hard link is a regular file to open(), so refusing symbolic links does not catch
             // it; what tells it apart is a link count above one.
             std::filesystem::create_directories(omx);
             std::filesystem::create_hard_link(bashrc, omx / "panel.log");
         }},
        {"the folder is another user's",
         [&] {
             std::filesystem::create_directories(omx);
             if (OtherUser::available()) OtherUser::give(omx);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all() on a symbolic link removes the link and not its target, so the planted
        // folder outlives the first case.
        std::filesystem::remove_all(omx);
        c.plant();
        // Without a second user .omx would simply be a folder of ours, and the case would test
        // nothing of its name.
        if (std::string(c.name) == "the folder is another user's" && !OtherUser::available()) {
            continue;
        }
        PanelLog log(clock);
        log.write("a line");
        log.flush();
        EXPECT_EQ(readAll(bashrc), "# mine\n");
        // Reading follows the planted link to .bashrc, so this also fails if the link was replaced
        // by a log file.
        EXPECT_EQ(readAll(planted / "panel.log"), "# mine\n");
    }
}

TEST_F(PanelLogTest, AFolderOfOursOpenToOthersIsMadePrivate) {
    // The open mode is set by a separate chmod, because the umask limits what a newly made folder
    // gets.
    std::filesystem::create_directories(home.path() / ".omx");
    ::chmod((home.path() / ".omx").c_str(), 0777);
    PanelLog log(clock);
    log.write("a line");
    log.flush();
    struct stat info {};
    ASSERT_EQ(::stat((home.path() / ".omx").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // The repair is reported in the log itself, ahead of the line that caused the folder to be
    // opened.
    EXPECT_EQ(readAll(file()), "2026-01-31T17:05:09Z " + (home.path() / ".omx").string() +
                                   ": was open to other users and is private again\n"
                                   "2026-01-31T17:05:09Z a line\n");
}

TEST(PanelLogTimestamp, IsUtcWithoutFraction) {
    EXPECT_EQ(PanelLog::timestamp(0), "1970-01-01T00:00:00Z");
    EXPECT_EQ(PanelLog::timestamp(1769879109999), "2026-01-31T17:05:09Z");
    // Time before 1970 rounds down as well: -1 ms belongs to the second before the epoch, where a
    // division towards zero would give 00:00:00.
    EXPECT_EQ(PanelLog::timestamp(-1), "1969-12-31T23:59:59Z");
}

}  // namespace
}  // namespace omx::test
