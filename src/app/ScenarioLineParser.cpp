/*
 * Turns the text of one JSON line into a ScenarioAction, or into a one-line reason for refusing
 * it. Parse looks up the line's action in the table that Kinds holds, checks the top-level keys,
 * then lets that entry's reader build the action from the value under its name. The readers lean
 * on small helpers that check the type first and the range after, and leave by throwing BadLine,
 * which Parse catches. The table is the only state that outlives a call and does not change once
 * built, so no line depends on the one before it.
 */
#include "app/ScenarioLineParser.h"

#include "app/RunLimits.h"
#include "engine/HostText.h"
#include "engine/DecimalNumber.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <vector>
#include <limits>
#include <stdexcept>

namespace app {

namespace {

using Json = nlohmann::json;

// Every check throws this with its reason; Parse turns it into `error`, so
// each field reads in one line without threading error codes through.
struct BadLine : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being noreturn, it lets a caller such as Phase end on a Fail without a return value.
[[noreturn]] void Fail(std::string message) { throw BadLine(std::move(message)); }

// The script's own text inside an error line, as host text is shown: a line
// break or a terminal escape in it must not split the line or reach the terminal.
std::string Shown(std::string_view text) { return engine::HostText::Printable(text, 60); }

double Number(const Json& v, std::string_view what) {
    if (!v.is_number()) Fail(fmt::format("{} must be a number", what));
    const double d = v.get<double>();
    // Must come before the range checks in the callers: a NaN compares false with any limit and
    // would pass them.
    if (!std::isfinite(d)) Fail(fmt::format("{} must be a finite number", what));
    return d;
}

// A pixel value or an angle: read as float, so it must stay well inside float range.
float Bounded(const Json& v, std::string_view what) {
    const double d = Number(v, what);
    // Compared as a double, before the cast narrows it. The limit itself passes, and at 1e6
    // neighbouring floats are still only 1/16 apart.
    if (std::fabs(d) > RunLimits::kMaxMagnitude)
        Fail(fmt::format("{} must be within +-{:g}", what, RunLimits::kMaxMagnitude));
    return static_cast<float>(d);
}

double NonNegative(const Json& v, std::string_view what) {
    double d = Number(v, what);
    if (d < 0) Fail(fmt::format("{} must not be negative", what));
    return d;
}

// Game time a line asks for; the cap keeps every run finite.
double Seconds(const Json& v, std::string_view what) {
    const double d = NonNegative(v, what);
    if (d > RunLimits::kMaxGameSeconds)
        Fail(fmt::format("{} must be at most {:g} seconds", what, RunLimits::kMaxGameSeconds));
    return d;
}

long WholeNonNegative(const Json& v, std::string_view what, long max) {
    // A number written with a fraction or exponent, such as 2.0, is held as floating point and
    // refused. The sign is settled here because a negative value read as unsigned below would wrap
    // to a huge one.
    const bool whole = v.is_number_unsigned() || (v.is_number_integer() && v.get<long long>() >= 0);
    if (!whole || v.get<unsigned long long>() > static_cast<unsigned long long>(max))
        Fail(fmt::format("{} must be a whole number from 0 to {}", what, max));
    return static_cast<long>(v.get<unsigned long long>());
}

std::string String(const Json& v, std::string_view what) {
    if (!v.is_string()) Fail(fmt::format("{} must be a string", what));
    return v.get<std::string>();
}

std::string NonEmptyString(const Json& v, std::string_view what) {
    std::string s = String(v, what);
    if (s.empty()) Fail(fmt::format("{} must not be empty", what));
    return s;
}

// Host texts travel into the game's message queue and its log lines.
std::string HostText(const Json& v, std::string_view what, bool mayBeEmpty) {
    std::string s = mayBeEmpty ? String(v, what) : NonEmptyString(v, what);
    if (s.size() > RunLimits::kMaxHostTextBytes)
        Fail(fmt::format("{} must be at most {} bytes, not {}", what, RunLimits::kMaxHostTextBytes, s.size()));
    return s;
}

engine::Vec2 Point(const Json& v, std::string_view what) {
    // The elements' types are tested here too, so ["a", 2] gets the message about the [x, y] form;
    // Bounded then checks each one's range.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        Fail(fmt::format("{} must be [x, y]", what));
    return {Bounded(v[0], what), Bounded(v[1], what)};
}

// The result refers into `object` and is valid only as long as that is. A key whose value is null
// counts as present and is left to the caller's type check.
const Json& Required(const Json& object, const char* key, std::string_view owner) {
    auto it = object.find(key);
    if (it == object.end()) Fail(fmt::format("{} needs \"{}\"", owner, key));
    return *it;
}

// Rejects keys of `object` outside `allowed`, so a misspelt key is an error
// rather than a silently ignored default.
void OnlyKeys(const Json& object, const std::vector<std::string_view>& allowed, std::string_view owner) {
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (auto a : allowed) known = known || key == a;
        if (!known) Fail(fmt::format("{}: unexpected key \"{}\"", owner, Shown(key)));
    }
}

// The match is exact and case-sensitive: "cancelled" takes two l's here, though the enumerator has
// one.
engine::TouchPhase Phase(const Json& v) {
    std::string s = String(v, "touch");
    if (s == "began") return engine::TouchPhase::Began;
    if (s == "moved") return engine::TouchPhase::Moved;
    if (s == "ended") return engine::TouchPhase::Ended;
    if (s == "cancelled") return engine::TouchPhase::Canceled;
    Fail(fmt::format("touch must be \"began\", \"moved\", \"ended\" or \"cancelled\", not \"{}\"", Shown(s)));
}

// The value is a string, so a bare 90 is refused while "+90" gives 90. The length is tested first
// because the sign tests read the first two characters; "+" alone therefore fails.
double ClockJump(const Json& v) {
    std::string s = String(v, "device_clock");
    // After the plus sign, a number that is not negative ("+-1" is refused as well as "+x").
    const auto parsed = s.size() >= 2 && s[0] == '+' && s[1] != '-'
                            ? engine::DecimalNumber::Parse(std::string_view(s).substr(1))
                            : std::nullopt;
    if (!parsed) Fail(fmt::format("device_clock must read \"+SECONDS\", not \"{}\"", Shown(s)));
    const double seconds = *parsed;
    if (seconds > RunLimits::kMaxClockJumpSeconds)
        Fail(fmt::format("device_clock must be at most +{:g} seconds", RunLimits::kMaxClockJumpSeconds));
    return seconds;
}

using Reader = std::function<ScenarioAction(const Json& line, const Json& value)>;

// `name` is both the key that picks the entry and the key of the value handed to `read`. `extras`
// are the further keys allowed beside it at the top level; keys inside a nested object are the
// reader's own business.
struct ActionKind {
    const char* name;
    std::vector<std::string_view> extras;
    Reader read;
};

// Built on the first call and kept for the run, so the pointers KindOf returns stay valid. A new
// action needs an entry here and an alternative in ScenarioAction.
const std::vector<ActionKind>& Kinds() {
    static const std::vector<ActionKind> kinds = {
        {"wait", {}, [](const Json&, const Json& v) -> ScenarioAction {
             return action::Wait{Seconds(v, "wait")};
         }},
        {"frames", {}, [](const Json&, const Json& v) -> ScenarioAction {
             return action::Frames{WholeNonNegative(v, "frames", RunLimits::kMaxFrames)};
         }},
        {"host", {"arg", "to"}, [](const Json& line, const Json& v) -> ScenarioAction {
             action::Host h{HostText(v, "host", false), "", std::nullopt};
             if (line.contains("arg")) h.arg = HostText(line["arg"], "arg", true);
             // May not be empty, unlike "arg": leaving the key out is the one way to mean the
             // game's own receiver.
             if (line.contains("to")) h.to = HostText(line["to"], "to", false);
             return h;
         }},
        {"press", {}, [](const Json&, const Json& v) -> ScenarioAction {
             return action::Press{Point(v, "press")};
         }},
        {"move", {}, [](const Json&, const Json& v) -> ScenarioAction {
             return action::Move{Point(v, "move")};
         }},
        {"release", {}, [](const Json&, const Json& v) -> ScenarioAction {
             // Only the JSON literal true passes; 1 and "true" are of other types and compare
             // unequal.
             if (v != Json(true)) Fail("release must be true");
             return action::Release{};
         }},
        {"touch", {"at", "id"}, [](const Json& line, const Json& v) -> ScenarioAction {
             action::Touch t{Phase(v), Point(Required(line, "at", "touch"), "at"), 0};
             // The cap is the largest int, so the cast cannot change the value. Without the key
             // the id stays 0.
             if (line.contains("id")) t.id = static_cast<int>(WholeNonNegative(line["id"], "id", std::numeric_limits<int>::max()));
             return t;
         }},
        {"swipe", {}, [](const Json&, const Json& v) -> ScenarioAction {
             if (!v.is_object()) Fail("swipe must be an object");
             // Needed here because Parse checks only the keys of the line itself, not those inside
             // this object.
             OnlyKeys(v, {"from", "to", "seconds"}, "swipe");
             return action::Swipe{Point(Required(v, "from", "swipe"), "from"),
                                  Point(Required(v, "to", "swipe"), "to"),
                                  Seconds(Required(v, "seconds", "swipe"), "seconds")};
         }},
        {"swipe_ball", {}, [](const Json&, const Json& v) -> ScenarioAction {
             if (!v.is_object()) Fail("swipe_ball must be an object");
             OnlyKeys(v, {"angle", "length", "seconds", "offset", "hold"}, "swipe_ball");
             action::SwipeBall s{};
             s.angleDegrees = Bounded(Required(v, "angle", "swipe_ball"), "angle");
             s.length = Bounded(Required(v, "length", "swipe_ball"), "length");
             // Bounded lets negative values through, which suits the angle and the offset but not
             // a length.
             if (s.length < 0) Fail("length must not be negative");
             s.seconds = Seconds(Required(v, "seconds", "swipe_ball"), "seconds");
             s.offset = v.contains("offset") ? Point(v["offset"], "offset") : engine::Vec2{0, 0};
             s.hold = v.contains("hold") ? Seconds(v["hold"], "hold") : 0.0;
             return s;
         }},
        {"flick", {}, [](const Json&, const Json& v) -> ScenarioAction {
             if (!v.is_object()) Fail("flick must be an object");
             OnlyKeys(v, {"dx", "dy", "seconds", "hold"}, "flick");
             action::Flick f{};
             f.delta = {static_cast<float>(Number(Required(v, "dx", "flick"), "dx")),
                        static_cast<float>(Number(Required(v, "dy", "flick"), "dy"))};
             // A flick has tighter limits than the other gestures: 1e5 pixels each way against
             // 1e6, and below 60 seconds against 1e7. Exactly 100000 and exactly 60 still pass.
             if (!std::isfinite(f.delta.x) || !std::isfinite(f.delta.y) || std::abs(f.delta.x) > 1e5f ||
                 std::abs(f.delta.y) > 1e5f)
                 Fail("flick: dx and dy must lie within 100000 pixels");
             f.seconds = NonNegative(Required(v, "seconds", "flick"), "seconds");
             f.hold = v.contains("hold") ? NonNegative(v["hold"], "hold") : 0.0;
             if (f.seconds > 60 || f.hold > 60) Fail("flick: seconds and hold must not exceed 60");
             return f;
         }},
        {"click", {}, [](const Json&, const Json& v) -> ScenarioAction {
             return action::Click{NonEmptyString(v, "click")};
         }},
        {"imgui", {}, [](const Json&, const Json& v) -> ScenarioAction {
             return action::Imgui{NonEmptyString(v, "imgui")};
         }},
        {"device_clock", {}, [](const Json&, const Json& v) -> ScenarioAction {
             return action::DeviceClock{ClockJump(v)};
         }},
        {"screenshot", {}, [](const Json&, const Json& v) -> ScenarioAction {
             std::string file = NonEmptyString(v, "screenshot");
             // The size test also guards the subtraction: for "abc", size() - 4 would wrap round
             // and compare would throw an out_of_range that Parse does not catch. Five is one
             // character plus the ending, so "a.png" passes, ".png" does not, and neither does
             // "a.PNG".
             if (file.size() < 5 || file.compare(file.size() - 4, 4, ".png") != 0)
                 Fail("screenshot must name a .png file");
             return action::Screenshot{file};
         }},
    };
    return kinds;
}

// Null when no key is a known action. The search goes on after a match to catch a second one, and
// both are named in table order: a line with "press" and "wait" reports "wait" first.
const ActionKind* KindOf(const Json& line) {
    const ActionKind* found = nullptr;
    for (const auto& kind : Kinds()) {
        if (!line.contains(kind.name)) continue;
        if (found) Fail(fmt::format("one action per line, found \"{}\" and \"{}\"", found->name, kind.name));
        found = &kind;
    }
    return found;
}

}  // namespace

bool ScenarioLineParser::Parse(std::string_view text, ScenarioAction& out, std::string& error) {
    // With exceptions off, bad syntax comes back as a discarded value, so it needs no catch of its
    // own.
    Json line = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (line.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    try {
        // Has to precede the lookup: an array has no keys, and asking its iterator for one below
        // would throw an exception of the JSON library, not a BadLine.
        if (!line.is_object()) Fail("a line must be a JSON object");
        const ActionKind* kind = KindOf(line);
        if (!kind) {
            // An empty object has no first key for the next message to show.
            if (line.empty()) Fail("no action");
            // The library keeps keys sorted, so the one shown is the first by name, not the first
            // written: {"zip":1,"hop":2} reports "hop".
            Fail(fmt::format("unknown action \"{}\"", Shown(line.begin().key())));
        }
        std::vector<std::string_view> allowed{kind->name};
        allowed.insert(allowed.end(), kind->extras.begin(), kind->extras.end());
        // An extra of another action is refused as well: {"wait":1,"id":2} fails on "id", which
        // only "touch" takes.
        OnlyKeys(line, allowed, kind->name);
        // Assigned only after the reader has returned, so a refused line leaves `out` as it was.
        out = kind->read(line, line[kind->name]);
        return true;
    } catch (const BadLine& bad) {
        error = bad.what();
        return false;
    }
}

}  // namespace app
