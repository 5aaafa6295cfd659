#include "app/JavaHost.h"

#include "engine/Engine.h"

#if SWISH_HAVE_JNI
#include "engine/jni/JavaLogSink.h"
#include "engine/jni/JniBackend.h"
#endif

namespace app {

#if SWISH_HAVE_JNI
bool JavaHost::Install(engine::Engine& engine, const scenes::GameSettings& settings, std::string&) {
    std::string why;
    // A VM that cannot start is like a host app that does not answer: the
    // game runs on without it, each host call skipped with one line.
    if (!engine::jni::JniBackend::Install(engine, settings.classpath, why)) {
        engine.log().Error("Java: " + why + "; the game runs without the host app");
        return true;
    }
    // The host's own log, when it set one (swish.platform.GameLog), takes the lines from here on.
    engine::jni::JavaLogSink::Install(engine.log());
    return true;
}
#else
// Built without a JDK: there is no JNI backend to install.
bool JavaHost::Install(engine::Engine&, const scenes::GameSettings&, std::string& error) {
    error = "--host jvm needs the JNI backend (built without a JDK)";
    return false;
}
#endif

}  // namespace app
