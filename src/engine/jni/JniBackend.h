#pragma once
// Puts a Java VM behind an engine: obtains the process's VM (creating it on
// `classPath` unless the game was loaded by Java, or a VM exists already),
// binds the engine's host-message queue to swish.platform.HostMessages.send
// and installs the JNI interop with Engine::SetJava. The binding is undone
// when the engine drops the interop.
//
// Call on the thread that will run the engine's frames, before the scene is
// built. Free of JNI types, so app code may include it.
#include <string>

namespace engine {
class Engine;
}

namespace engine::jni {

class JniBackend {
public:
    // False, with a one-line reason in `error`, when no VM can be had. A class
    // path without swish.platform.HostMessages still installs the interop
    // (the game can call the host, which cannot answer) and logs one error.
    static bool Install(Engine& engine, const std::string& classPath, std::string& error);
};

}  // namespace engine::jni
