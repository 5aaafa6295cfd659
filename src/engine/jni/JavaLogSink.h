#pragma once
// Hands the game's debug log to a Java host's own log: the native side of
// swish.platform.GameLog, whose static emit(int level, String text) passes
// each line to the sink the host set (an Android host forwards it to logcat)
// and says whether one took it. A line the host took is not echoed on stderr
// (Log::SetHostSink). Levels are android.util.Log's priorities.
//
// Free of JNI types, so app code may include it. The log's lines come on the
// game's main thread, attached to the VM.
namespace engine {
class Log;
}

namespace engine::jni {

class JavaLogSink {
public:
    // Installs the sink on `log` when swish.platform.GameLog is on the class
    // path of the calling thread; without it (an older host's class path)
    // nothing changes. The sink keeps the class alive for as long as `log`
    // holds it.
    static void Install(Log& log);

    static constexpr int kDebug = 3;  // android.util.Log.DEBUG
    static constexpr int kWarn = 5;   // android.util.Log.WARN
    static constexpr int kError = 6;  // android.util.Log.ERROR
};

}  // namespace engine::jni
