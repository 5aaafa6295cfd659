// The trace line format: frame and clock first, floats that read back exactly.
#include "support/EngineFixture.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class TraceTest : public EngineFixture {};

TEST_F(TraceTest, EachLineStartsWithFrameClockAndEvent) {
    step();
    engine().trace().Emit("custom", {{"object", "Ball"}, {"n", 3}});
    // Takes the first line only, up to the newline.
    const std::string line = rawTrace().substr(0, rawTrace().find('\n'));
    EXPECT_EQ(line.rfind("{\"frame\":1,\"t\":", 0), 0u) << line;
    // The closing brace is part of the match, so n must be the last field, and the integer must be
    // written as 3 without a decimal point.
    EXPECT_NE(line.find(",\"ev\":\"custom\",\"object\":\"Ball\",\"n\":3}"), std::string::npos) << line;
}

TEST_F(TraceTest, FloatsAreWrittenShortAndReadBackAsTheSameFloat) {
    const std::vector<float> values{0.1f, 1.0f / 3.0f, 1e-7f, 123456.789f, -2.5f, 3.0f, 9.81f};
    for (float v : values) {
        clearTrace();
        engine().trace().Emit("v", {{"x", v}});
        const std::string& line = rawTrace();
        // Skips the four characters of "x": to land on the first character of the number.
        const auto at = line.find("\"x\":") + 4;
        const std::string text = line.substr(at, line.find('}', at) - at);
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
        // Catches floats widened to double before printing: 0.1f would come out as
        // 0.10000000149011612, which is 19 characters.
        EXPECT_LE(text.size(), 14u) << "not the shortest form: " << text;
        // Matters for 3.0f, which must not be written as a bare 3.
        EXPECT_NE(text.find_first_of(".e"), std::string::npos) << "a float must stay a float: " << text;
    }
    clearTrace();
    engine().trace().Emit("v", {{"x", 0.1f}});
    EXPECT_NE(rawTrace().find("\"x\":0.1}"), std::string::npos) << rawTrace();
}

TEST_F(TraceTest, NonFiniteNumbersBecomeNullAndBadTextStaysOneLine) {
    // JSON has no NaN, a raw line break would split the record in two, and the byte 0xff is not
    // valid UTF-8. The record must still be one line that parses as an object.
    engine().trace().Emit("v", {{"x", std::nanf("")}, {"s", std::string("a\nb\xff")}});
    const auto lines = traceLines();
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_TRUE(lines[0].is_object()) << rawTrace();
    EXPECT_TRUE(lines[0]["x"].is_null());
}

TEST_F(TraceTest, LogLinesReachTheTraceAndErrorsArePrefixed) {
    engine().log().Write("Goal");
    engine().log().Error("bad host message");
    EXPECT_EQ(logLines(), (std::vector<std::string>{"Goal", "error: bad host message"}));
}

TEST_F(TraceTest, NothingIsEmittedWhenClosed) {
    // Emit may still be called after Close; it then writes nothing, so callers need no check of
    // their own.
    engine().trace().Close();
    engine().trace().Emit("v");
    EXPECT_TRUE(rawTrace().empty());
}

}  // namespace
