#pragma once
// Start-up settings of the game, filled from the command line and read by
// the scene builders. Nothing changes them while the game runs.
#include <string>

namespace scenes {

enum class HostMode { Emulator, Jvm };
enum class Variant { Classic, ResultPanel };
// A host framework added to the court beside its own (--framework).
enum class Framework { None, ExceptScript };

struct GameSettings {
    // A SceneCatalog name; empty means SceneCatalog::DefaultName().
    std::string scene;
    HostMode host = HostMode::Emulator;
    Variant variant = Variant::Classic;
    // What the host emulator announces at start-up.
    bool emulatorRewardedVideo = true;
    bool emulatorDoubleReward = false;
    std::string emulatorCountry = "US";  // "US" or "JP"
    // The scene object that receives host messages; scenario "host" lines go
    // there unless they name another object.
    std::string hostReceiverName = "OrvaneFunctionCaller";
    Framework framework = Framework::None;
    // The scene object that receives the ExceptScript framework's host messages.
    std::string exceptScriptReceiverName = "ExceptScriptReceiver";
    // The host app's Java class path (host Jvm only).
    std::string classpath;
};

}  // namespace scenes
