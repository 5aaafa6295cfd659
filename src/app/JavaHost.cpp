#include "app/JavaHost.h"

namespace app {

// The JNI backend is not wired into the executable yet.
bool JavaHost::Install(engine::Engine&, const scenes::GameSettings&, std::string& error) {
    error = "--host jvm needs the JNI backend";
    return false;
}

}  // namespace app
