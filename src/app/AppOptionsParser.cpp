/*
 * Turns the argument vector into a checked AppOptions or an exit code. Options are first bound to
 * fields of the result or to local strings, then CLI11 parses and applies its own checks, and only
 * then does this code convert the sizes, times and frame counts it holds as text. Rules that span
 * several options run after those conversions, because they read the converted fields. Both CLI11
 * errors and the local error type are caught in one place, so a bad argument yields an outcome
 * without options. The choice words become enums and the preference path is settled only once
 * everything has passed.
 */
#include "app/AppOptionsParser.h"

#include "app/ExitCode.h"
#include "app/RunLimits.h"
#include "engine/DecimalNumber.h"
#include "engine/DeviceClock.h"
#include "engine/Preferences.h"
#include "scenes/SceneCatalog.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <utility>

namespace app {

namespace {

// Limit for each side taken alone, and inclusive: 16384 passes and 16385 is refused. It holds for
// both --screen and --window.
constexpr int kMaxScreenSide = 16384;

// Carries the text after "swish: " from a failed check to the handler in Parse. It does not derive
// from std::exception, so code that throws it must run inside that try block.
struct UsageError {
    std::string message;
};

// Accepts the whole text or throws; `option` only names the culprit in the message. For "540x960"
// the first number stops at the 'x', the second starts after it and must end exactly at the end of
// the text. Spaces, a plus sign or an upper-case 'X' are refused.
ScreenSize ParseSize(const std::string& text, std::string_view option) {
    ScreenSize size;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [afterW, ec1] = std::from_chars(begin, end, size.width);
    // The end test comes before the character is read, so "540" fails here for want of an 'x'.
    bool ok = ec1 == std::errc{} && afterW != end && *afterW == 'x';
    if (ok) {
        // For "540x" this range is empty, which from_chars reports as an error. A number too large
        // for int also comes back as an error.
        auto [afterH, ec2] = std::from_chars(afterW + 1, end, size.height);
        ok = ec2 == std::errc{} && afterH == end;
    }
    // from_chars accepts a minus sign, so "-5x10" gets this far and is refused for its sign here.
    ok = ok && size.width > 0 && size.height > 0 && size.width <= kMaxScreenSide && size.height <= kMaxScreenSide;
    if (!ok) throw UsageError{fmt::format("{}: expected WIDTHxHEIGHT in pixels, got \"{}\"", option, text)};
    return size;
}

// The option checks let only "on" and "off" through, so false means "off".
bool OnOff(const std::string& text) { return text == "on"; }

// Game time from the command line: finite, not negative, at most the run limit.
double ParseSeconds(const std::string& text, std::string_view option) {
    const auto value = engine::DecimalNumber::Parse(text);
    // The empty result is tested first, because the comparisons dereference it. Both ends of the
    // range are accepted.
    if (!value || *value < 0 || *value > RunLimits::kMaxGameSeconds)
        throw UsageError{fmt::format("{}: expected seconds from 0 to {:g}, got \"{}\"", option,
                                     RunLimits::kMaxGameSeconds, text)};
    return *value;
}

// Takes the number only if it uses up the whole text: "10a" leaves a character over and "1.5"
// stops at the point, so both throw. Zero is a valid count.
long ParseFrames(const std::string& text) {
    long value = 0;
    const char* end = text.data() + text.size();
    auto [after, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || after != end || value < 0 || value > RunLimits::kMaxFrames)
        throw UsageError{fmt::format("--frames: expected a whole number from 0 to {}, got \"{}\"",
                                     RunLimits::kMaxFrames, text)};
    return value;
}

}  // namespace

ParseOutcome AppOptionsParser::Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    AppOptions o;
    std::string screen = "1080x1920";
    std::string window;
    std::string deviceTime;
    std::string framesText;
    std::string secondsText;
    std::string host = "emulator";
    std::string variant = "classic";
    std::string framework = "none";
    // Starts from the setting's own default, so converting the word back after parsing leaves that
    // default unchanged when the option is absent.
    std::string rewardedVideo = o.game.emulatorRewardedVideo ? "on" : "off";
    std::string doubleReward = o.game.emulatorDoubleReward ? "on" : "off";
    std::string glApi = "auto";
    std::vector<std::pair<std::string, std::string>> screenshots;
    std::vector<std::string> sceneNames = scenes::SceneCatalog::Names();
    o.game.scene = std::string(scenes::SceneCatalog::DefaultName());

    // Options bind to the variables above by reference, so these must outlive the parse. Their
    // defaults must be set before capture_default_str() runs, since it copies the value into the
    // help text at that moment.
    CLI::App cli{"swish: a 3D basketball shooting mini-game.", "swish"};
    cli.set_version_flag("--version", std::string("swish ") + SWISH_VERSION);
    cli.add_flag("--headless", o.headless, "Run without a window, at a fixed frame time of 1/target frame rate");
    cli.add_option("--seed", o.seed, "Seed of the random source")
        ->check(CLI::NonNegativeNumber)->type_name("N")->capture_default_str();
    cli.add_option("--screen", screen, "Screen size in pixels")->type_name("WxH")->capture_default_str();
    cli.add_option("--prefs", o.prefsPath, "Preference file (default: prefs.json in --files, else under $XDG_DATA_HOME/swish)")->type_name("PATH");
    cli.add_option("--files", o.filesDir, "Folder for the game's own files, its preferences and log (a host app's files folder)")
        ->type_name("DIR");
    cli.add_option("--assets", o.assetsDir, "Folder of the game's assets (default: $SWISH_ASSETS, else the build's assets/)")
        ->type_name("DIR");
    cli.add_option("--font", o.fontFile, "Font file for texts when fontconfig is missing or finds no font")->type_name("FILE");
    cli.add_option("--script", o.scriptPath, "Scenario script (JSON Lines) to run")->type_name("FILE");
    auto* trace = cli.add_option("--trace", o.tracePath, "Write the trace (JSON Lines) to this file")->type_name("FILE");
    // Giving this without --trace is a parse error.
    cli.add_flag("--trace-bodies", o.traceBodies,
                 "Add every collider once and every awake body each physics tick to the trace")
        ->needs(trace);
    // The option pointer is kept so that count() can later tell an absent option from a given one.
    auto* deviceTimeOption =
        cli.add_option("--device-time", deviceTime, "Start of the device clock, local time (default: headless 2026-01-01T12:00:00, else the real clock)")
            ->type_name("ISO8601");
    auto* frames = cli.add_option("--frames", framesText, fmt::format("Stop after N frames (at most {})", RunLimits::kMaxFrames))->type_name("N");
    auto* seconds = cli.add_option("--seconds", secondsText,
                                   fmt::format("Stop after S seconds of game time (at most {:g})", RunLimits::kMaxGameSeconds))->type_name("S");
    // Giving both limits is a parse error, so at most one of them is set in the result.
    frames->excludes(seconds);
    seconds->excludes(frames);

    cli.add_option("--scene", o.game.scene, "Scene to start")->check(CLI::IsMember(sceneNames))->capture_default_str();
    cli.add_option("--host", host, "Who answers host calls")->check(CLI::IsMember({"emulator", "jvm"}))
        ->capture_default_str();
    cli.add_option("--variant", variant, "Game variant")->check(CLI::IsMember({"classic", "result-panel"}))
        ->capture_default_str();
    cli.add_option("--framework", framework, "Host framework added to the court beside its own")
        ->check(CLI::IsMember({"none", "exceptscript"}))->capture_default_str();
    cli.add_option("--rewarded-video", rewardedVideo, "Emulated host has a rewarded video")
        ->check(CLI::IsMember({"on", "off"}))->capture_default_str();
    cli.add_option("--double-reward", doubleReward, "Emulated host is in a double-reward period")
        ->check(CLI::IsMember({"on", "off"}))->capture_default_str();
    cli.add_option("--country", o.game.emulatorCountry, "Country the emulated host reports")
        ->check(CLI::IsMember({"US", "JP"}))->capture_default_str();
    cli.add_option("--classpath", o.game.classpath, "Java class path of the host app (--host jvm)")->type_name("PATH");

    cli.add_option("--window", window, "Window size (window runs)")->type_name("WxH");
    cli.add_flag("--fullscreen", o.fullscreen, "Full-screen window (window runs)");
    cli.add_flag("--verbose", o.verbose, "Print every debug-log line on the terminal, not only warnings and errors");
    cli.add_flag("--unpaced", o.unpaced,
                 "Run as fast as possible: headless with --host jvm, even when the host cannot be kept in step; "
                 "in a window with --script, frames as fast as they draw instead of at the game's pace");
    cli.add_option("--screenshot-at", screenshots, "Save a PNG of the frame at SECONDS of game time (window runs)")
        ->type_name("SECONDS FILE");
    cli.add_option("--gl", glApi, "OpenGL to draw with: desktop 3.3 core, ES 3.0, or auto (desktop where given, else ES)")
        ->check(CLI::IsMember({"auto", "desktop", "es"}))->capture_default_str();
    cli.add_option("--msaa", o.render.samples,
                   "Samples per pixel (default: 1 on a software renderer, 4 on a GPU; the driver may round up)")
        ->check(CLI::Range(1, 16))->type_name("N");

    try {
        // Also throws for --help and --version, so nothing below runs for them.
        cli.parse(argc, argv);
        o.screen = ParseSize(screen, "--screen");
        if (!window.empty()) o.window = ParseSize(window, "--window");
        if (frames->count() > 0) o.frames = ParseFrames(framesText);
        if (seconds->count() > 0) o.seconds = ParseSeconds(secondsText, "--seconds");
        // Without the option the field stays empty, which leaves the choice of clock to the
        // session set-up.
        if (deviceTimeOption->count() > 0) {
            double epoch = 0;
            if (!engine::ParseIso8601(deviceTime.c_str(), epoch))
                throw UsageError{fmt::format("--device-time: expected YYYY-MM-DDTHH:MM:SS, got \"{}\"", deviceTime)};
            o.deviceTime = epoch;
        }
        for (auto& [atText, file] : screenshots) {
            const auto at = engine::DecimalNumber::Parse(atText);
            if (!at || *at < 0 || *at > RunLimits::kMaxGameSeconds)
                throw UsageError{fmt::format("--screenshot-at: SECONDS must be from 0 to {:g}",
                                             RunLimits::kMaxGameSeconds)};
            // Keeps command-line order; the times are not sorted.
            o.screenshots.push_back({*at, std::move(file)});
        }
        // Only the court builds a host framework beside its own.
        if (framework != "none" && o.game.scene != "court")
            throw UsageError{fmt::format("--framework {} runs in the court scene, not \"{}\"", framework, o.game.scene)};
        // Tests presence, not value: "--headless --frames 0" passes.
        if (o.headless && !o.scriptPath && !o.frames && !o.seconds)
            throw UsageError{"--headless needs --script, --frames or --seconds to know when to stop"};
    } catch (const CLI::ParseError& e) {
        // CLI11 reports help and version as errors with exit code 0, and cli.exit prints their
        // text to `out`.
        if (e.get_exit_code() == 0) return {std::nullopt, cli.exit(e, out, err)};
        // Written directly rather than through cli.exit, which would add its own hint to the
        // message and return CLI11's own error code.
        err << "swish: " << e.what() << '\n';
        return {std::nullopt, kExitUsage};
    } catch (const UsageError& e) {
        err << "swish: " << e.message << '\n';
        return {std::nullopt, kExitUsage};
    }

    o.render.api = glApi == "es" ? engine::GlApi::Es : glApi == "desktop" ? engine::GlApi::Desktop : engine::GlApi::Auto;
    o.game.host = host == "jvm" ? scenes::HostMode::Jvm : scenes::HostMode::Emulator;
    o.game.variant = variant == "result-panel" ? scenes::Variant::ResultPanel : scenes::Variant::Classic;
    o.game.framework = framework == "exceptscript" ? scenes::Framework::ExceptScript : scenes::Framework::None;
    o.game.emulatorRewardedVideo = OnOff(rewardedVideo);
    o.game.emulatorDoubleReward = OnOff(doubleReward);
    // Runs after parsing, so the order of --files and --prefs does not matter. With only "--files
    // /data/app" the result is "/data/app/prefs.json".
    if (o.prefsPath.empty())
        o.prefsPath = !o.filesDir.empty() ? (std::filesystem::path(o.filesDir) / "prefs.json").string()
                                          : engine::Preferences::DefaultPath();
    return {std::move(o), kExitOk};
}

}  // namespace app
