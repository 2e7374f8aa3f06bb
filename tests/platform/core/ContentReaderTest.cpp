/*
 * Checks how ContentReader turns JSON text into values and how it reports what is wrong. Parse
 * reads a whole document, allows comments and throws a ContentError carrying file, line and
 * column, while ParseValue reads a single value and hands back an empty optional with a reason.
 * Both refuse nesting beyond kMaxDepth. The checked reads take a value together with its pointer,
 * look up the position through that pointer and name it in the error. The expected lines and
 * columns are counted by hand from the texts, so changing the spacing of a text means counting
 * again.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/core/ContentReader.h"

namespace velkor {
namespace {

using Json = ContentReader::Json;

// The error Parse throws for `text`; fails the test when it parses.
ContentError ParseError(const std::string& text) {
    try {
        (void)ContentReader::Parse(text, "t.json");
    } catch (const ContentError& e) {
        return e;
    }
    // Reached when nothing was thrown. ADD_FAILURE lets the function go on, so an empty error is
    // returned for the caller to compare. The text is cut because some cases are 100000 characters
    // long.
    ADD_FAILURE() << "parsed: " << text.substr(0, 60);
    return ContentError("", 0, 0, "");
}

TEST(ContentReader, ParsesCommentsAndLocatesPointers) {
    // Lines and columns start at 1, and the column is that of the value, not of its key. In the
    // second line the key "objects" fills columns 3 to 11, so its list opens at column 14.
    const std::string text =
        "{ // scene\n"
        "  \"objects\": [ { \"name\": \"A\" },\n"
        "    /* second */ { \"name\": \"B\", \"a/b\": 1, \"t~\": [1, 2, 3], \"\\u00e9\": true } ] }";
    const ContentReader doc = ContentReader::Parse(text, "t.json");
    EXPECT_EQ(doc.root()["objects"][1]["name"], "B");
    struct Case {
        const char* pointer;
        int line;
        int column;
    } cases[] = {
        {"", 1, 1},
        {"/objects", 2, 14},
        {"/objects/0/name", 2, 26},
        {"/objects/1", 3, 18},
        {"/objects/1/a~1b", 3, 40},
        {"/objects/1/t~0/2", 3, 56},
        {"/objects/1/\xc3\xa9", 3, 70},
        // Deeper than the text: the deepest value that exists.
        {"/objects/1/name/x", 3, 28},
        {"/objects/7", 2, 14},
        {"/nothing", 1, 1},
    };
    for (const Case& c : cases) {
        const TextPosition p = doc.Locate(c.pointer);
        EXPECT_EQ(p.line, c.line) << c.pointer;
        EXPECT_EQ(p.column, c.column) << c.pointer;
    }
    const ContentError e = doc.ErrorAt("/objects/1/name", "no such name");
    EXPECT_EQ(std::string(e.what()), "t.json:3:28: no such name");
    EXPECT_EQ(ContentError("t.json", 0, 0, "cannot read", "layers[0]").Message(),
              "t.json: layers[0]: cannot read");
}

// A text that must fail, the position of the error and a part of its reason. The name becomes the
// test's name, so it has to be unique and made of letters and digits.
struct BadText {
    const char* name;
    std::string text;
    int line;
    int column;
    const char* reason;
};

class BadTexts : public ::testing::TestWithParam<BadText> {};

TEST_P(BadTexts, BecomeOnePositionedError) {
    const BadText& b = GetParam();
    const ContentError e = ParseError(b.text);
    EXPECT_EQ(e.line, b.line) << e.what();
    EXPECT_EQ(e.column, b.column) << e.what();
    EXPECT_NE(e.reason.find(b.reason), std::string::npos) << e.what();
    // The JSON library puts a json.exception tag into its own messages, and that tag must not
    // reach the reader.
    EXPECT_EQ(e.reason.find("json.exception"), std::string::npos) << e.what();
    // rfind with start 0 can match just at the beginning, so this asks whether the message starts
    // with file, line and column.
    EXPECT_EQ(std::string(e.what()).rfind(
                  "t.json:" + std::to_string(b.line) + ":" + std::to_string(b.column) + ": ", 0),
              0u)
        << e.what();
}

// Puts inner inside the given number of lists: Nested(2) is [[1]].
std::string Nested(int levels, const std::string& inner = "1") {
    return std::string(static_cast<size_t>(levels), '[') + inner +
           std::string(static_cast<size_t>(levels), ']');
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadTexts,
    ::testing::Values(BadText{"Syntax", "{\n  \"a\": }", 2, 8, "bad JSON: syntax error"},
                      // The library throws out_of_range, not parse_error, for a number past a double.
                      BadText{"DoubleOverflow", "{ \"a\": [1,\n    1e309 ] }", 2, 5, "number overflow"},
                      BadText{"NegativeOverflow", "[-1e400]", 1, 2, "number overflow"},
                      BadText{"TooDeep", "{ \"a\":\n  " + Nested(ContentReader::kMaxDepth), 2,
                              2 + ContentReader::kMaxDepth, "nested deeper than 256 levels"},
                      // Far past any stack: the scan stops it before the parser or a destructor recurses.
                      BadText{"VeryDeep", std::string(100000, '['), 1, ContentReader::kMaxDepth + 1,
                              "nested deeper"},
                      BadText{"DeepObjects",
                              [] {
                                  std::string s;
                                  // Each level is five characters long, so the 257th brace stands
                                  // at column 5 * 256 + 1 = 1281. 300 levels are enough to get
                                  // past the limit.
                                  for (int i = 0; i < 300; ++i) s += "{\"k\":";
                                  return s;
                              }(),
                              1, 5 * ContentReader::kMaxDepth + 1, "nested deeper"},
                      BadText{"Empty", "  // nothing but a comment\n", 2, 1, "bad JSON"}),
    [](const ::testing::TestParamInfo<BadText>& i) { return std::string(i.param.name); });

TEST(ContentReader, DepthCountsBracketsOutsideStringsAndCommentsOnly) {
    // Exactly the limit is fine.
    EXPECT_NO_THROW((void)ContentReader::Parse(Nested(ContentReader::kMaxDepth), "t.json"));
    // Brackets inside strings and comments are not nesting.
    const std::string brackets(1000, '[');
    // The escaped quote between the two runs does not end the string. A scan that took it for the
    // end would count the second run as 1000 levels.
    EXPECT_NO_THROW(
        (void)ContentReader::Parse("{ \"s\": \"" + brackets + "\\\"" + brackets + "\" }", "t.json"));
    EXPECT_NO_THROW((void)ContentReader::Parse("// " + brackets + "\n/* " + brackets + " */ [1]", "t.json"));
}

// Here a failure is an empty optional plus a reason, not an exception, and comments are refused
// although Parse accepts them.
TEST(ContentReader, ParseValueTakesScriptArgumentsWithTheSameLimits) {
    std::string reason;
    std::optional<Json> v = ContentReader::ParseValue("[1, \"two\", {\"x\": 3}]", &reason);
    ASSERT_TRUE(v.has_value()) << reason;
    EXPECT_EQ((*v)[2]["x"], 3);
    struct Case {
        std::string text;
        const char* reason;
    } cases[] = {
        {"1e309", "number overflow"},
        {Nested(1000), "nested deeper"},
        {"[1,", "bad JSON"},
        {"// no comments in a script value\n1", "bad JSON"},
    };
    for (const Case& c : cases) {
        // Emptied so that the reason of an earlier case cannot satisfy the check of this one.
        reason.clear();
        EXPECT_FALSE(ContentReader::ParseValue(c.text, &reason).has_value()) << c.text.substr(0, 40);
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_EQ(reason.find("json.exception"), std::string::npos) << reason;
    }
}

TEST(ContentReader, IntegersAreRangeCheckedNeverWrappedOrCut) {
    const long long kMin = std::numeric_limits<long long>::min();
    const long long kMax = std::numeric_limits<long long>::max();
    // The bounds are inclusive, and an empty expected value means refused. Near the ends the
    // double matters: 2^63 is one more than kMax, yet kMax itself rounds to 2^63 as a double, so a
    // plain comparison in doubles would let it through. -2^63 is exactly kMin and is accepted.
    struct Case {
        const char* json;
        long long lo;
        long long hi;
        std::optional<long long> expected;
    } cases[] = {
        {"7", 0, 31, 7},
        {"7.0", 0, 31, 7},  // a whole number written with a point
        {"7.5", 0, 31, std::nullopt},
        {"32", 0, 31, std::nullopt},
        {"-1", 0, 31, std::nullopt},
        {"1e10", 0, 31, std::nullopt},
        {"-1e300", kMin, kMax, std::nullopt},
        {"1e300", kMin, kMax, std::nullopt},
        {"4294967304", -2147483648LL, 2147483647LL, std::nullopt},  // would wrap to 8 as an int
        {"18446744073709551615", kMin, kMax, std::nullopt},         // unsigned, past long long
        {"9223372036854775807", kMin, kMax, kMax},
        {"-9223372036854775808", kMin, kMax, kMin},
        {"9223372036854775808.0", kMin, kMax, std::nullopt},  // 2^63 as a double
        {"-9223372036854775808.0", kMin, kMax, kMin},
        {"\"7\"", 0, 31, std::nullopt},
        {"true", 0, 31, std::nullopt},
        {"null", 0, 31, std::nullopt},
    };
    for (const Case& c : cases) {
        const Json v = Json::parse(c.json);
        EXPECT_EQ(ContentReader::ToInteger(v, c.lo, c.hi), c.expected) << c.json;
    }
    // 1e10 is held as a double, so the message prints it as 10000000000.0.
    EXPECT_EQ(ContentReader::IntegerProblem(Json::parse("1e10"), 0, 31),
              "10000000000.0 is out of range (0..31)");
    EXPECT_EQ(ContentReader::IntegerProblem(Json::parse("2.5"), 0, 31), "expected a whole number, got 2.5");

    // The largest float is about 3.4e38, so 3e38 fits and -1e39 does not. Text holding a number is
    // not converted.
    EXPECT_EQ(ContentReader::ToFloat(Json::parse("3e38")), 3e38f);
    EXPECT_EQ(ContentReader::ToFloat(Json::parse("-1e39")), std::nullopt);
    EXPECT_EQ(ContentReader::ToFloat(Json::parse("\"1\"")), std::nullopt);
}

TEST(ContentReader, CheckedReadsNameThePositionAndTheProblem) {
    const ContentReader doc =
        ContentReader::Parse("{ \"name\": 3,\n  \"layer\": 1e10, \"list\": {} }", "t.json");
    const Json& root = doc.root();
    ASSERT_NE(ContentReader::Member(root, "name"), nullptr);
    EXPECT_EQ(ContentReader::Member(root, "absent"), nullptr);
    EXPECT_EQ(ContentReader::Member(root["name"], "x"), nullptr);  // not an object: no members, no throw

    // Runs a read and returns its error text. A read that does not throw gives "no error", which
    // then shows up as a plain mismatch in the comparison.
    auto message = [](const auto& read) {
        try {
            read();
        } catch (const ContentError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { (void)doc.String(root["name"], "/name", "name"); }),
              "t.json:1:11: name: expected a string, got 3");
    EXPECT_EQ(message([&] { (void)doc.IntegerOf<int>(root["layer"], "/layer", "layer"); }),
              "t.json:2:12: layer: 10000000000.0 is out of range (-2147483648..2147483647)");
    EXPECT_EQ(message([&] { (void)doc.Array(root["list"], "/list", "list"); }),
              "t.json:2:26: list: expected a list, got {}");
    // With an empty label the message goes straight from the position to the problem.
    EXPECT_EQ(message([&] { (void)doc.Bool(root["name"], "/name", ""); }),
              "t.json:1:11: expected true or false, got 3");
    // The same 1e10 that was refused as an int is within the range of a float, so the limit comes
    // from the type asked for.
    EXPECT_EQ(doc.Float(root["layer"], "/layer", "layer"), 1e10f);
}

}  // namespace
}  // namespace velkor
