#include <gtest/gtest.h>

#include "app/SendUrl.h"
#include "store/PanelStore.h"

namespace omx {
namespace {

using Paths = std::vector<std::string>;

struct UrlCase {
    const char* name;
    std::string url;
    Paths paths;
};

class SendUrlPaths : public testing::TestWithParam<UrlCase> {};

TEST_P(SendUrlPaths, KeepsAbsolutePathValuesOfSendUrlsOnly) {
    EXPECT_EQ(sendUrlPaths(GetParam().url), GetParam().paths) << GetParam().url;
}

// Items are split before they are decoded, so %26 stays inside a value and p%61th still names
// path. A value that decodes to something unusable, such as a NUL or invalid UTF-8, is dropped
// alone; a URL that is itself malformed, by a broken escape or a raw space, yields no paths even
// if an earlier item was fine.
INSTANTIATE_TEST_SUITE_P(
    Table, SendUrlPaths,
    testing::Values(
        UrlCase{"three_and_a_valueless_one",
                "ombrix://send?path=/a&path&path=/b%20c&path=/d",
                {"/a", "/b c", "/d"}},
        UrlCase{"other_items_ignored", "ombrix://send?x=1&path=/a&paths=/b", {"/a"}},
        UrlCase{"encoded_item_name", "ombrix://send?p%61th=/a", {"/a"}},
        UrlCase{"plus_stays_a_plus", "ombrix://send?path=/a+b", {"/a+b"}},
        UrlCase{"utf8_value", "ombrix://send?path=/%C3%A9t%C3%A9", {"/\xC3\xA9t\xC3\xA9"}},
        UrlCase{"encoded_ampersand_in_value", "ombrix://send?path=/a%26path=/b", {"/a&path=/b"}},
        UrlCase{"fragment_not_part_of_query", "ombrix://send?path=/a#path=/b", {"/a"}},
        UrlCase{"trailing_slash_after_host", "ombrix://send/?path=/a", {"/a"}},
        UrlCase{
            "relative_path_dropped", "ombrix://send?path=a/b&path=./c&path=~/d&path=/e", {"/e"}},
        UrlCase{"empty_value_dropped", "ombrix://send?path=", {}},
        UrlCase{"nul_in_value_dropped", "ombrix://send?path=/a%00b&path=/c", {"/c"}},
        UrlCase{"invalid_utf8_dropped", "ombrix://send?path=/%FF&path=/c", {"/c"}},
        UrlCase{"no_query", "ombrix://send", {}},
        UrlCase{"scheme_case", "Ombrix://send?path=/a", {}},
        UrlCase{"host_case", "ombrix://Send?path=/a", {}},
        UrlCase{"other_host", "ombrix://open?path=/a", {}},
        UrlCase{"host_in_path_position", "ombrix:send?path=/a", {}},
        UrlCase{"other_scheme", "file:///send?path=/a", {}},
        UrlCase{"no_scheme", "//send?path=/a", {}}, UrlCase{"empty", "", {}},
        UrlCase{"malformed_escape", "ombrix://send?path=/a&path=/b%zz", {}},
        UrlCase{"truncated_escape", "ombrix://send?path=/a%2", {}},
        UrlCase{"raw_space", "ombrix://send?path=/a b", {}}),
    [](const auto& info) { return std::string(info.param.name); });

class SendUrlHandlerTest : public testing::Test {
protected:
    SendUrlHandler handler{notifications, [this] { return simpleMode; },
                           [this](Paths paths, std::string source) {
                               composed.emplace_back(std::move(paths), std::move(source));
                           },
                           [this](const std::string& line) { logLines.push_back(line); },
                           [this](const std::string& text, bool restSent) {
                               // The flag is folded into the text, so one comparison covers both
                               // the notice and whether other paths were sent.
                               told.push_back(text + (restSent ? " (rest sent)" : ""));
                           }};

    void SetUp() override {
        // The subscription is kept in a member because the observer has to stay connected for the
        // whole test.
        observation =
            notifications.observe(PanelStore::kWantsPanelOpen, [this] { ++panelRequests; });
    }

    NotificationCenter notifications;
    Subscription observation;
    bool simpleMode = false;
    int panelRequests = 0;
    std::vector<std::pair<Paths, std::string>> composed;
    std::vector<std::string> logLines;
    std::vector<std::string> told;
};

TEST_F(SendUrlHandlerTest, OneComposeWithAllPathsPerUrlInOrder) {
    // The foreign URL and the one with only a relative path yield no paths, so they cause neither
    // a compose call nor a panel request: four URLs, two of each.
    handler.open({"ombrix://send?path=/a&path=/b", "https://example.org/", "ombrix://send?path=/c",
                  "ombrix://send?path=relative"});
    ASSERT_EQ(composed.size(), 2u);
    EXPECT_EQ(composed[0], std::make_pair(Paths{"/a", "/b"}, std::string("finder")));
    EXPECT_EQ(composed[1], std::make_pair(Paths{"/c"}, std::string("finder")));
    EXPECT_EQ(panelRequests, 2);
}

TEST_F(SendUrlHandlerTest, SimpleModeComposesWithoutOpeningThePanel) {
    simpleMode = true;
    handler.open({"ombrix://send?path=/a"});
    EXPECT_EQ(composed.size(), 1u);
    EXPECT_EQ(panelRequests, 0);
}

TEST_F(SendUrlHandlerTest, APathThatIsNotUtf8IsLeftOutWithANoticeAndTheRestAreSent) {
    // The two bad bytes of the first URL belong to one path and count once. The second URL ends in
    // the middle of a UTF-8 sequence and has nothing else to send, so only one compose call
    // follows.
    handler.open({"ombrix://send?path=/a&path=/%FF%FE&path=/b", "ombrix://send?path=/%C3"});
    ASSERT_EQ(composed.size(), 1u);
    EXPECT_EQ(composed[0].first, (Paths{"/a", "/b"}));
    EXPECT_EQ(logLines,
              (std::vector<std::string>{"send URL: left out 1 path that is not valid UTF-8",
                                        "send URL: left out 1 path that is not valid UTF-8"}));
    // Selected alone, the name still opens the panel with the notice in it.
    EXPECT_EQ(panelRequests, 2);
    // The notice comes once per URL, and only the first one had other paths that went out.
    EXPECT_EQ(told, (std::vector<std::string>{SendUrlHandler::leftOutText(1) + " (rest sent)",
                                              SendUrlHandler::leftOutText(1)}));
    EXPECT_EQ(SendUrlHandler::leftOutText(1),
              "1 item could not be added: its name is not valid UTF-8, which Ombrix cannot send. "
              "Rename it and send it again.");

    told.clear();
    simpleMode = true;
    // Two bad paths in one URL share a single notice with a count of 2. In simple mode the notice
    // is still given, but the panel request count stays at 2.
    handler.open({"ombrix://send?path=/%FF&path=/%FE"});
    EXPECT_EQ(told, (std::vector<std::string>{SendUrlHandler::leftOutText(2)}));
    EXPECT_EQ(panelRequests, 2);
}

}  // namespace
}  // namespace omx
