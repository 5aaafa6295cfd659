/*
 * Install runs in a fixed order: a VM, this thread's environment, the native send method, then the
 * interop. Only the first two can make it fail.
 */
#include "engine/jni/JniBackend.h"

#include "engine/Engine.h"
#include "engine/HostMessageRouter.h"
#include "engine/jni/HostMessageBridge.h"
#include "engine/jni/JavaVirtualMachine.h"
#include "engine/jni/JniInterop.h"

#include <memory>

namespace engine::jni {

bool JniBackend::Install(Engine& engine, const std::string& classPath, std::string& error) {
    if (!JavaVirtualMachine::Obtain(classPath, error)) return false;
    JNIEnv* env = JavaVirtualMachine::Env();
    if (!env) {
        error = "this thread cannot be attached to the Java VM";
        return false;
    }
    std::string why;
    if (!HostMessageBridge::Register(env, why))
        engine.log().Error("Java: " + why + "; the host app cannot send host messages");
    // Constructing the interop also binds the queue, so sends that waited in the bridge move into
    // it here.
    engine.SetJava(std::make_unique<JniInterop>(engine.log(), &engine.host().queue()));
    return true;
}

}  // namespace engine::jni
