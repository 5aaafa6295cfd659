#include "app/JavaHost.h"

#if SWISH_HAVE_JNI
#include "engine/jni/JniBackend.h"
#endif

namespace app {

#if SWISH_HAVE_JNI
bool JavaHost::Install(engine::Engine& engine, const scenes::GameSettings& settings, std::string& error) {
    return engine::jni::JniBackend::Install(engine, settings.classpath, error);
}
#else
// Built without a JDK: there is no JNI backend to install.
bool JavaHost::Install(engine::Engine&, const scenes::GameSettings&, std::string& error) {
    error = "--host jvm needs the JNI backend (built without a JDK)";
    return false;
}
#endif

}  // namespace app
