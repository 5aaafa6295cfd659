// The JSON helpers: values convert by their exact type at every nesting
// level; anything unrecognised gives no node, and null inside containers.
#include "exceptscript/JSONObjectExt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <map>

namespace {

using ExceptScript::JSONObjectExt;
using ArrayList = JSONObjectExt::ArrayList;
using Dictionary = JSONObjectExt::Dictionary;

TEST(JSONObjectExt, EncodesEachRecognisedType) {
    struct Case {
        const char* name;
        std::any value;
        const char* json;
    };
    // Numbers of each listed type come out as floating point, so 3 is written as 3.0. The large
    // values would show a narrowing on the way: 4000000000 exceeds the signed 32-bit maximum of
    // 2147483647, and 1 << 40 does not fit in 32 bits at all.
    const Case cases[] = {
        {"string", std::string("a\"b"), R"("a\"b")"},
        {"true", true, "true"},
        {"false", false, "false"},
        {"int8", std::int8_t{-8}, "-8.0"},
        {"uint8", std::uint8_t{200}, "200.0"},
        {"int16", std::int16_t{-300}, "-300.0"},
        {"uint16", std::uint16_t{60000}, "60000.0"},
        {"int", 3, "3.0"},
        {"uint32", std::uint32_t{4000000000u}, "4000000000.0"},
        {"int64", std::int64_t{-5000000000}, "-5000000000.0"},
        {"uint64", std::uint64_t{1} << 40, "1099511627776.0"},
        {"long long", 7LL, "7.0"},
        {"float", 0.5f, "0.5"},
        {"double", 2.25, "2.25"},
        {"empty list", ArrayList{}, "[]"},
        {"empty dictionary", Dictionary{}, "{}"},
        {"list of string, 3, true", ArrayList{std::string("s"), 3, true}, R"(["s",3.0,true])"},
    };
    for (const Case& c : cases) EXPECT_EQ(JSONObjectExt::encode(c.value), c.json) << c.name;
}

TEST(JSONObjectExt, ConvertsAtEveryNestingLevelInOrder) {
    // "z" goes in before "a", so a container that sorted its keys would swap them and fail the
    // text comparison below.
    Dictionary inner;
    inner["z"] = 1;
    inner["a"] = std::string("x");
    Dictionary outer;
    outer["list"] = ArrayList{inner, ArrayList{false}};
    outer["b"] = 2.5;
    EXPECT_EQ(JSONObjectExt::encode(outer), R"({"list":[{"z":1.0,"a":"x"},[false]],"b":2.5})");
    const auto node = JSONObjectExt::jsonObjectify(outer);
    ASSERT_TRUE(node.has_value());
    // The stored node itself must be a float, not an integer that is merely printed with a decimal
    // point.
    EXPECT_TRUE((*node)["list"][0]["z"].is_number_float());
    EXPECT_EQ(JSONObjectExt::encode(outer), node->dump()) << "encode is the text of the node";
}

TEST(JSONObjectExt, UnrecognisedTypesGiveNoNodeAndNullInside) {
    struct Case {
        const char* name;
        std::any value;
    };
    // Most rows sit close to a recognised type but differ in the exact type held by std::any. The
    // literal "text", for example, is stored as a const char*, not as a std::string.
    const Case cases[] = {
        {"typed list", std::vector<int>{1, 2}},
        {"list of strings", std::vector<std::string>{"a"}},
        {"dictionary with int keys", nlohmann::ordered_map<int, std::any>{{1, std::any(2)}}},
        {"sorted dictionary", std::map<std::string, std::any>{{"a", std::any(1)}}},
        {"C string", "text"},
        {"char", 'c'},
        {"char32", U'c'},
        {"another container", std::list<std::any>{}},
        {"empty any", std::any()},
    };
    for (const Case& c : cases) {
        // At the top level the two calls differ: jsonObjectify returns an empty optional, while
        // encode still returns the text null. Code that must detect an unrecognised value has to
        // use jsonObjectify.
        EXPECT_FALSE(JSONObjectExt::jsonObjectify(c.value).has_value()) << c.name;
        EXPECT_EQ(JSONObjectExt::encode(c.value), "null") << c.name;
        // The unrecognised element keeps its slot as null, so the 1 after it stays at index 1.
        EXPECT_EQ(JSONObjectExt::encode(ArrayList{c.value, 1}), "[null,1.0]") << c.name;
        Dictionary d;
        d["k"] = c.value;
        // A dictionary likewise keeps the key and gives it null instead of leaving it out.
        EXPECT_EQ(JSONObjectExt::encode(d), R"({"k":null})") << c.name;
    }
}

TEST(JSONObjectExt, DecodesJsonTextAndRefusesTheRest) {
    const auto node = JSONObjectExt::decode(R"({"a":[1,"b",null,true]})");
    ASSERT_TRUE(node.has_value());
    EXPECT_EQ((*node)["a"][1], "b");
    // In order: empty text, an unclosed object, a trailing comma, a cut-off literal, a byte that
    // is not valid UTF-8, and a complete object followed by an extra brace. The last shows that
    // the whole text must be a single value, not just its beginning.
    for (const char* bad : {"", "{", "[1,]", "nul", "\xff", "{\"a\":1}}"})
        EXPECT_FALSE(JSONObjectExt::decode(bad).has_value()) << bad;
}

}  // namespace
