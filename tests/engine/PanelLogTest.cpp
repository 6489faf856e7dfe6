#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "engine/PanelLog.h"
#include "support/FakeScheduler.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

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
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(PanelLogTest, LinesKeepTheirOrderAndTheirOwnTime) {
    PanelLog log(clock);
    log.write("first\n");
    clock.advance(Millis{1500});
    log.write("second");
    log.flush();
    EXPECT_EQ(readAll(file()), "2026-01-31T17:05:09Z first\n\n2026-01-31T17:05:10Z second\n");
}

TEST_F(PanelLogTest, RotatesOnlyAFileLargerThanTheLimit) {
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
            EXPECT_EQ(readAll(file()), line);
            EXPECT_EQ(std::filesystem::file_size(file().string() + ".1"), size);
        }
    }
}

TEST_F(PanelLogTest, AnUnwritableLogDropsLinesSilently) {
    // The home folder is a regular file, so ".omx" cannot be made.
    const auto notAFolder = home.path() / "file";
    std::ofstream(notAFolder) << "x";
    PanelLog log(clock, notAFolder);
    log.write("lost");
    log.flush();
    EXPECT_FALSE(std::filesystem::exists(notAFolder.string() + "/.omx"));

    PanelLog working(clock);
    working.write("kept");
    working.flush();
    EXPECT_EQ(readAll(file()), "2026-01-31T17:05:09Z kept\n");
}

TEST(PanelLogTimestamp, IsUtcWithoutFraction) {
    EXPECT_EQ(PanelLog::timestamp(0), "1970-01-01T00:00:00Z");
    EXPECT_EQ(PanelLog::timestamp(1769879109999), "2026-01-31T17:05:09Z");
    EXPECT_EQ(PanelLog::timestamp(-1), "1969-12-31T23:59:59Z");
}

}  // namespace
}  // namespace omx::test
