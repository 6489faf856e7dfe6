// The decoding helper itself: the one integer rule, the JSON types, and how strict and
// lenient fields carry a failure (or do not).
#include <gtest/gtest.h>

#include <vector>

#include "engine/Decode.h"

namespace omx::test {
namespace {

// This record is strict and sits inside both Strict and Lenient, so the same bad inner value can
// be seen failing one outer record and merely being dropped by the other.
struct Inner {
    std::string name;
    std::optional<std::int64_t> count;

    bool operator==(const Inner&) const = default;

    // Each entry ties a JSON key to a member, and its wrapper decides what a bad value does:
    // required and optional fail the record, lenient leaves the member at its default. Optional
    // differs from required in accepting a missing key or null.
    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            required("name", &Inner::name),
            optional("count", &Inner::count),
        };
    }
};

struct Strict {
    std::int64_t n = 0;
    std::optional<Inner> inner;
    std::optional<std::vector<Inner>> list;

    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            required("n", &Strict::n),
            optional("inner", &Strict::inner),
            optional("list", &Strict::list),
        };
    }
};

// The defaults 7 and true are deliberately not the zero values of their types, so a test can tell
// a kept default from a member that was reset.
struct Lenient {
    std::string id;
    std::int64_t n = 7;
    std::optional<Inner> inner;
    std::vector<Inner> list;
    bool flag = true;

    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            required("id", &Lenient::id),      lenient("n", &Lenient::n),
            lenient("inner", &Lenient::inner), lenient("list", &Lenient::list),
            lenient("flag", &Lenient::flag),
        };
    }
};

nlohmann::json parse(const char* text) {
    return nlohmann::json::parse(text, nullptr, false);
}

TEST(Decode, IntegerIsAWholeNumberWithinSigned64Bits) {
    struct Case {
        const char* json;
        std::optional<std::int64_t> expected;
    };
    // A number counts by its value, not its spelling, so 3.0 and 1e2 pass while 2.5 fails. The
    // upper limit needs care with doubles: INT64_MAX has no exact double and rounds up to
    // 9223372036854775808, so a check of the form "at most INT64_MAX" done in doubles would let
    // that value through.
    const std::vector<Case> cases{
        {R"({"n": 3})", 3},
        {R"({"n": 3.0})", 3},
        {R"({"n": -0.0})", 0},
        {R"({"n": 1e2})", 100},
        {R"({"n": -12})", -12},
        {R"({"n": 9223372036854775807})", INT64_MAX},
        {R"({"n": -9223372036854775808})", INT64_MIN},
        {R"({"n": 2.5})", std::nullopt},
        {R"({"n": 1e30})", std::nullopt},
        {R"({"n": 9223372036854775808})", std::nullopt},      // one past the range, unsigned
        {R"({"n": 9.223372036854775808e18})", std::nullopt},  // the same as a double
        {R"({"n": -9.3e18})", std::nullopt},
        {R"({"n": "3"})", std::nullopt},
        {R"({"n": true})", std::nullopt},
        {R"({"n": null})", std::nullopt},
        {R"({})", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto decoded = decode<Strict>(parse(c.json));
        // Presence is asserted first, so the expected value is dereferenced below only when both
        // sides hold one.
        ASSERT_EQ(decoded.has_value(), c.expected.has_value()) << c.json;
        if (decoded) {
            EXPECT_EQ(decoded->n, *c.expected) << c.json;
        }
    }
}

TEST(Decode, StrictFailureTravelsUpThroughNestedRecordsAndLists) {
    struct Case {
        const char* json;
        bool decodes;
    };
    // Null is fine for an optional field but not as a list element, since null is no Inner. One
    // bad element fails its list, the list fails the field, and the field fails the whole record.
    // A list of {"name": "a"} and {"name": 2} therefore gives no record at all, not a shorter
    // list.
    const std::vector<Case> cases{
        {R"({"n": 1})", true},
        {R"({"n": 1, "inner": null, "list": null})", true},
        {R"({"n": 1, "inner": {"name": "a"}, "list": []})", true},
        {R"({"n": 1, "inner": {"name": "a", "count": null}})", true},
        {R"({"n": 1, "inner": {"name": "a", "count": "2"}})", false},  // optional mistyped
        {R"({"n": 1, "inner": {"count": 2}})", false},                 // nested required
        {R"({"n": 1, "inner": "a"})", false},
        {R"({"n": 1, "list": [{"name": "a"}, {"name": 2}]})", false},  // one element
        {R"({"n": 1, "list": [{"name": "a"}, null]})", false},
        {R"({"n": 1, "list": {"name": "a"}})", false},
        {R"([1])", false},
        {R"("n")", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decode<Strict>(parse(c.json)).has_value(), c.decodes) << c.json;
}

TEST(Decode, LenientFieldsFallBackAloneAndOnlyRequiredFail) {
    // Everything but the id is bad. The list holds one good element, yet it falls back to empty as
    // a whole, because a list field is not filtered element by element. The string "false" is not
    // a boolean, so flag keeps its default true.
    const auto allBad = decode<Lenient>(
        parse(R"({"id": "x", "n": 2.5, "inner": {"count": 1}, "list": [{"name": "a"}, {}],
                 "flag": "false"})"));
    ASSERT_TRUE(allBad);
    EXPECT_EQ(allBad->n, 7);
    EXPECT_FALSE(allBad->inner);
    EXPECT_TRUE(allBad->list.empty());
    EXPECT_TRUE(allBad->flag);

    // An empty id is still a string and satisfies the required field, and good values replace the
    // defaults next to a bad neighbour.
    const auto mixed =
        decode<Lenient>(parse(R"({"id": "", "n": 4, "inner": {"name": "b", "count": "x"},
                 "list": [{"name": "a"}], "flag": false})"));
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->id, "");
    EXPECT_EQ(mixed->n, 4);
    EXPECT_FALSE(mixed->inner);  // the nested record is strict, so it fails as a whole
    EXPECT_EQ(mixed->list, (std::vector<Inner>{{"a", std::nullopt}}));
    EXPECT_FALSE(mixed->flag);

    // A required field fails the record both when mistyped and when missing, even if the lenient
    // fields are good.
    EXPECT_FALSE(decode<Lenient>(parse(R"({"id": 1, "n": 4})")));
    EXPECT_FALSE(decode<Lenient>(parse(R"({"n": 4})")));
}

TEST(Decode, EachElementOfATopLevelListOnItsOwn) {
    // Unlike a list inside a record, a top-level list drops just its bad elements: six go in, and
    // a, b and c come out in their old order.
    const auto list = decodeEach<Inner>(parse(
        R"([{"name": "a"}, {"name": 1}, 3, null, {"name": "b", "count": 2}, {"name": "c"}])"));
    EXPECT_EQ(list, (std::vector<Inner>{{"a", std::nullopt}, {"b", 2}, {"c", std::nullopt}}));
    // Input that is no list, null included, gives an empty vector, so a caller cannot tell it from
    // a list without usable elements.
    EXPECT_TRUE(decodeEach<Inner>(parse(R"({"name": "a"})")).empty());
    EXPECT_TRUE(decodeEach<Inner>(nlohmann::json()).empty());
}

}  // namespace
}  // namespace omx::test
