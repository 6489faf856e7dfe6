#include <gtest/gtest.h>

#include <string>

#include "platform/JsonParse.h"

namespace omx::test {
namespace {

using Json = nlohmann::json;

std::string nested(std::size_t depth, const std::string& inner = "1") {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i)
        text += i % 2 ? "{\"k\":" : "[";
    text += inner;
    for (std::size_t i = depth; i-- > 0;)
        text += i % 2 ? "}" : "]";
    return text;
}

// Within the limit it reads exactly what the library's own parser reads.
TEST(JsonParse, ReadsWhatTheLibraryReads) {
    for (const std::string text : {
             R"({"a":1,"b":[true,null,"x\u00e9"],"c":{"d":-2.5e3}})",
             R"({"a":1,"a":2})",
             " [1, 18446744073709551615, -9223372036854775808]\r\n",
             "\"text\"",
             "3",
             "{}",
             "",
             "{",
             "{\"a\":1} x",
             "{\"a\":1}{}",
             "[1,]",
             "/* no */ {}",
             "1e400",
             "\"\xff\"",
             "{\"a\":\"\\ud800\"}",
             "nul",
         }) {
        SCOPED_TRACE(text);
        const auto library = Json::parse(text, nullptr, false);
        const auto ours = parseJson(text);
        if (library.is_discarded()) {
            EXPECT_FALSE(ours);
        } else {
            ASSERT_TRUE(ours);
            EXPECT_EQ(*ours, library);
            EXPECT_EQ(ours->dump(), library.dump());
        }
    }
}

TEST(JsonParse, RefusesNestingBeyondTheLimit) {
    EXPECT_TRUE(parseJson(nested(kMaxJsonDepth)));
    EXPECT_FALSE(parseJson(nested(kMaxJsonDepth + 1)));
    EXPECT_TRUE(parseJson(nested(3), 3));
    EXPECT_FALSE(parseJson(nested(4), 3));
    // Brackets inside a text are no nesting.
    EXPECT_TRUE(parseJson(nested(2, "\"" + std::string(2000, '[') + "\""), 2));
    // A million levels, the size of line an engine could send, ends at the limit.
    EXPECT_FALSE(parseJson(std::string(1000000, '[') + std::string(1000000, ']')));
    EXPECT_FALSE(parseJson(nested(1000000)));
}

}  // namespace
}  // namespace omx::test
