#include <gtest/gtest.h>

#include "app/SendUrl.h"
#include "core/Selection.h"
#include "core/SendUrl.h"

namespace {

struct Row {
    std::string path;
    std::string encoded;
    // What the application receives; the path itself unless it differs.
    std::string received;
};

// An empty third column means the path arrives unchanged. Characters with a meaning inside a
// query, such as & # % + and =, are escaped, while ? and / stay as they are. Trailing slashes are
// dropped, except that the root stays "/".
const std::vector<Row> kTable = {
    {"/Users/me/Holiday photos", "/Users/me/Holiday%20photos", ""},
    {"/Users/me/Notes & lists.txt", "/Users/me/Notes%20%26%20lists.txt", ""},
    {"/h/a#b", "/h/a%23b", ""},
    {"/h/100%", "/h/100%25", ""},
    {"/h/a+b", "/h/a%2Bb", ""},
    {"/h/a=b", "/h/a%3Db", ""},
    {"/h/why?", "/h/why?", ""},
    {"/h/é", "/h/%C3%A9", ""},
    {"/h/a;b'c(d)*!$,:@~_-.", "/h/a;b'c(d)*!$,:@~_-.", ""},
    {"/h/folder/", "/h/folder", "/h/folder"},
    {"/h/folder//", "/h/folder", "/h/folder"},
    {"/", "/", ""},
};

TEST(FinderSendUrl, EncodesEachPathByteForByte) {
    for (const auto& row : kTable) {
        EXPECT_EQ(omxfinder::sendUrl({row.path}), "ombrix://send?path=" + row.encoded) << row.path;
    }
    // Encoding works on bytes, not characters, so a byte that is not valid UTF-8 still gets its
    // escape.
    EXPECT_EQ(omxfinder::encodedQueryValue("/h/\xFF"), "/h/%FF");
    // The explicit length of 5 keeps the zero byte and what follows it; without it the string
    // would end after "a".
    EXPECT_EQ(omxfinder::encodedQueryValue(std::string("a\0b\n\"", 5)), "a%00b%0A%22");
}

TEST(FinderSendUrl, TwoSelectedFilesMakeOneUrlAndNoneMakesNoUrl) {
    EXPECT_EQ(
        omxfinder::sendUrl({"/Users/me/Holiday photos", "/Users/me/Notes & lists.txt"}),
        "ombrix://send?path=/Users/me/Holiday%20photos&path=/Users/me/Notes%20%26%20lists.txt");
    EXPECT_EQ(omxfinder::sendUrl({}), std::nullopt);
}

TEST(FinderSendUrl, TheApplicationReadsEveryPathBackInOrder) {
    std::vector<std::string> paths;
    std::vector<std::string> expected;
    for (const auto& row : kTable) {
        paths.push_back(row.path);
        // Two rows both arrive as "/h/folder", so this list also shows that duplicates are kept.
        expected.push_back(row.received.empty() ? row.path : row.received);
    }
    const auto url = omxfinder::sendUrl(paths);
    ASSERT_TRUE(url);
    EXPECT_EQ(omx::sendUrlPaths(*url), expected);
    // Reversed, to show that the order is the selection's.
    std::reverse(paths.begin(), paths.end());
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(omx::sendUrlPaths(*omxfinder::sendUrl(paths)), expected);
}

TEST(FinderSendUrl, ANameThatIsNotUtf8IsLeftOutByTheApplicationAndTheRestArrive) {
    const auto url = omxfinder::sendUrl({"/h/a", "/h/\xFF.txt", "/h/b"});
    ASSERT_TRUE(url);
    // The encoder does not filter: the bad name is in the URL, and it is the reader that drops it.
    EXPECT_NE(url->find("path=/h/%FF.txt"), std::string::npos);
    EXPECT_EQ(omx::sendUrlPaths(*url), (std::vector<std::string>{"/h/a", "/h/b"}));
}

TEST(FinderSelection, ArgumentsBecomeAbsolutePathsAndUrisAreRefused) {
    using omxfinder::selectionFromArguments;
    using Paths = std::vector<std::string>;
    // Relative names are joined to the folder given as second argument, and a trailing slash is
    // removed.
    EXPECT_EQ(selectionFromArguments({"/a/b/", "c d", "sub/e"}, "/home/me"),
              (Paths{"/a/b", "/home/me/c d", "/home/me/sub/e"}));
    EXPECT_EQ(selectionFromArguments({"x"}, "/"), (Paths{"/x"}));
    // One URI refuses the whole selection; the valid "/a" beside it is not returned alone.
    EXPECT_EQ(selectionFromArguments({"/a", "sftp://host/x"}, "/home/me"), std::nullopt);
    EXPECT_EQ(selectionFromArguments({"trash:///x"}, "/home/me"), std::nullopt);
    EXPECT_EQ(selectionFromArguments({""}, "/home/me"), std::nullopt);
    // A name with a colon is a name.
    EXPECT_EQ(selectionFromArguments({"a:b"}, "/h"), (Paths{"/h/a:b"}));
}

}  // namespace
