// Parsing --device-time and the virtual clock of headless runs.
#include "support/EngineFixture.h"

#include <chrono>
#include <cmath>
#include <set>
#include <string>
#include <thread>

namespace {

struct ParseCase {
    const char* text;
    bool ok;
    // Compared only when ok is true, so rejected cases leave it empty.
    engine::DateTime expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseIsoTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseIsoTest, ParsesLocalTimeAndRejectsMalformedText) {
    const ParseCase& c = GetParam();
    double epoch = -1;
    // Success is told by the return value and not by the sign of the result: 1969-12-31T23:00:00
    // is accepted and lies an hour before the epoch, at -3600.
    ASSERT_EQ(engine::ParseIso8601(c.text, epoch), c.ok) << c.text;
    if (c.ok) {
        EXPECT_EQ(engine::ToDateTime(epoch), c.expected) << c.text;
    }
}

// A zone suffix is accepted but shifts nothing: 10:00:00+09:00 still reads as 10:00:00. A fraction
// does not show in the date, and missing seconds or a missing time count as zero. Among the
// rejected texts, some have the right shape but name no real moment, such as 29 February in 2023,
// which is not a leap year, or hour 24.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseIsoTest,
    ::testing::Values(ParseCase{"2026-12-23T10:00:00", true, {2026, 12, 23, 10, 0, 0}},
                      ParseCase{"2024-02-29T23:59:59", true, {2024, 2, 29, 23, 59, 59}},
                      ParseCase{"2026-12-23T10:00:00Z", true, {2026, 12, 23, 10, 0, 0}},
                      ParseCase{"2026-12-23T10:00:00+09:00", true, {2026, 12, 23, 10, 0, 0}},
                      ParseCase{"2026-12-23T10:00:00.250", true, {2026, 12, 23, 10, 0, 0}},
                      ParseCase{"2026-12-23T10:00", true, {2026, 12, 23, 10, 0, 0}},
                      ParseCase{"2026-12-23", true, {2026, 12, 23, 0, 0, 0}},
                      ParseCase{"1969-12-31T23:00:00", true, {1969, 12, 31, 23, 0, 0}},
                      ParseCase{"2023-02-29T00:00:00", false, {}},
                      ParseCase{"2026-13-01T00:00:00", false, {}},
                      ParseCase{"2026-12-23T24:00:00", false, {}},
                      ParseCase{"2026-12-23T10:60:00", false, {}},
                      ParseCase{"2026-12-23T10:00:00junk", false, {}},
                      ParseCase{"26-12-23T10:00:00", false, {}},
                      ParseCase{"", false, {}},
                      ParseCase{"tomorrow", false, {}}));

TEST(DeviceClockTest, DateTimeRoundTripsThroughEpochSeconds) {
    const engine::DateTime dt{2030, 1, 31, 4, 5, 6};
    EXPECT_EQ(engine::ToDateTime(engine::FromDateTime(dt)), dt);
    // One day is 24 x 3600 = 86400 s, so the count starts at midnight on 1 January 1970 with no
    // zone offset added.
    EXPECT_EQ(engine::FromDateTime({1970, 1, 2, 0, 0, 0}), 86400.0);
}

TEST(DeviceClockTest, DatesSaturateAtTheFirstAndLastSecondOfTheCalendar) {
    const engine::DateTime first{1, 1, 1, 0, 0, 0};
    const engine::DateTime last{9999, 12, 31, 23, 59, 59};
    struct Case {
        double seconds;
        engine::DateTime date;
    };
    // Converting a double that is out of range to an integer is undefined in C++, so huge and
    // infinite values have to be caught before any such step. Not-a-number fails every ordered
    // comparison and needs its own way to the first date. The last two cases check that the limits
    // themselves map to themselves.
    for (const Case& c : {Case{1e300, last}, Case{2.1e16, last}, Case{HUGE_VAL, last}, Case{-1e300, first},
                          Case{-HUGE_VAL, first}, Case{std::nan(""), first},
                          Case{engine::FromDateTime(last), last}, Case{engine::FromDateTime(first), first}})
        EXPECT_EQ(engine::ToDateTime(c.seconds), c.date) << c.seconds;
}

TEST(DeviceClockTest, NullTextIsRejected) {
    double epoch = 0;
    EXPECT_FALSE(engine::ParseIso8601(nullptr, epoch));
}

class VirtualClockTest : public EngineFixture {};

TEST_F(VirtualClockTest, AdvancesWithGameTimeAndJumpsWithout) {
    const double start = engine().clock().NowSeconds();
    EXPECT_EQ(engine().clock().Now(), (engine::DateTime{2026, 12, 23, 10, 0, 0}));
    steps(30, 0.1f);  // 3 s of game time
    // A tolerance is needed because 0.1f is not exactly a tenth, so thirty steps do not sum to
    // exactly 3.
    EXPECT_NEAR(engine().clock().NowSeconds() - start, 3.0, 1e-5);
    const double gameTime = now();
    // Only the device clock moves: 10:00:03 becomes 11:00:03 while game time stays put.
    engine().clock().Jump(3600);
    EXPECT_EQ(now(), gameTime);
    EXPECT_EQ(engine().clock().Now().hour, 11);
}

TEST_F(VirtualClockTest, AJumpPastTheCalendarReadsAsItsLastSecond) {
    engine().clock().Jump(2.1e16);
    EXPECT_EQ(engine().clock().Now(), (engine::DateTime{9999, 12, 31, 23, 59, 59}));
    const double before = engine().clock().NowSeconds();
    // Adding not-a-number to the clock would turn every later reading into not-a-number as well,
    // so the jump must leave the clock untouched.
    engine().clock().Jump(std::nan(""));
    EXPECT_EQ(engine().clock().NowSeconds(), before) << "a jump by not-a-number is ignored";
}

TEST_F(VirtualClockTest, CrossesMidnightIntoTheNextDay) {
    engine().SetClock(engine::MakeVirtualClock(engine::FromDateTime({2026, 12, 31, 23, 59, 59})));
    steps(20, 0.1f);
    // Twenty steps of 0.1 s add 2 s, which carries 23:59:59 over the day, month and year to
    // 00:00:01.
    EXPECT_EQ(engine().clock().Now(), (engine::DateTime{2027, 1, 1, 0, 0, 1}));
}

}  // namespace

namespace {

// A refill due at 10:00:03.4 must not wait for 10:00:04: the real clock reads
// fractions of a second. Sampled for at most 0.3 s of wall time.
TEST(RealClockTest, ReadsFractionsOfASecondInStepWithTheSystemClock) {
    const auto clock = engine::MakeRealClock();
    // A set drops equal readings, so its size counts distinct ones, and it sorts them, so begin
    // and rbegin are the earliest and latest.
    std::set<double> readings;
    for (int i = 0; i < 30; ++i) {
        readings.insert(clock->NowSeconds());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A whole-second clock gives at most two distinct readings in 0.3 s.
    EXPECT_GE(readings.size(), 10u);
    const double first = *readings.begin();
    EXPECT_GT(first, std::floor(first)) << "whole second";
    EXPECT_LT(*readings.rbegin() - first, 1.0);
    // The date it reports is that of the same instant.
    const double before = clock->NowSeconds();
    const engine::DateTime now = clock->Now();
    const double after = clock->NowSeconds();
    // The date has no fraction, so it may lie before the first reading, though not before that
    // reading's whole second. With readings of 7.9 and 8.1, both 7 and 8 pass.
    EXPECT_GE(engine::FromDateTime(now), std::floor(before));
    EXPECT_LE(engine::FromDateTime(now), after);
}

}  // namespace
