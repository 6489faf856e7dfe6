/*
 * Pins down which URLs count as local files. localFilePath takes one URL and gives an empty
 * optional when it refuses it, and localFilePaths applies the same split to a list and keeps the
 * accepted paths.
 */
#include <gtest/gtest.h>

#include "panel/DropPaths.h"

namespace omx {
namespace {

TEST(DropPathsTest, OnlyLocalFileUrlsBecomePaths) {
    // Escapes are decoded after the URL is split and read as UTF-8: %E2%80%94 is three bytes but
    // one character, U+2014. A broken escape or a decoded zero byte refuses the URL, since neither
    // can be part of a usable path.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"file:///home/ann/report.pdf", "/home/ann/report.pdf"},
        {"file://localhost/home/ann/a.txt", "/home/ann/a.txt"},
        {"FILE:///tmp/x", "/tmp/x"},
        {"file:/tmp/short", "/tmp/short"},
        {"file:///home/ann/two%20words%E2%80%94dash", "/home/ann/two words\u2014dash"},
        {"file:///tmp/100%25", "/tmp/100%"},
        {"file:///tmp/a?b#c", "/tmp/a"},
        {"file://otherhost/share/a.txt", std::nullopt},
        {"file://localhost.evil/a", std::nullopt},
        {"file:relative/path", std::nullopt},
        {"file://", std::nullopt},
        {"file:///tmp/nul%00byte", std::nullopt},
        {"file:///tmp/bad%zz", std::nullopt},
        {"file:///tmp/cut%2", std::nullopt},
        {"https://example.com/a.txt", std::nullopt},
        {"smb://server/share", std::nullopt},
        {"/tmp/plain", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [url, path] : cases) {
        EXPECT_EQ(localFilePath(url), path) << url;
    }
}

TEST(DropPathsTest, TheLocalFilesKeepTheirOrder) {
    // "/b" before "/a" shows that the paths are not sorted.
    EXPECT_EQ(localFilePaths({"file:///b", "https://x/y", "file:///a", "trash:///c"}),
              (std::vector<std::string>{"/b", "/a"}));
    EXPECT_TRUE(localFilePaths({"https://x/y"}).empty());
}

}  // namespace
}  // namespace omx
