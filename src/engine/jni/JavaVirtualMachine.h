#pragma once
// The process's one Java VM. HotSpot allows a single VM per process and
// cannot create another after it is destroyed, so the VM is never destroyed:
// it lives until the process exits. It is either created here, with libjvm
// loaded at run time (JvmLocator), or adopted from JNI_OnLoad when a Java
// program has loaded the game as a shared library.
//
// Any thread. Env() attaches a thread that the VM does not know yet as a
// daemon (so the VM never waits for it) and detaches it when the thread ends.
#include <jni.h>

#include <string>

namespace engine::jni {

class JavaVirtualMachine {
public:
    // The JNI version asked for and declared everywhere: Android's runtime knows only 1.2, 1.4 and
    // 1.6 (it refuses to load a library whose JNI_OnLoad returns another), and the game needs
    // nothing newer. HotSpot accepts it as well.
    static constexpr jint kJniVersion = JNI_VERSION_1_6;

    // The adopted or already created VM, else a new one whose class path is
    // `classPath` (empty: $CLASSPATH, else "."); null with the reason in
    // `error`. A VM that exists already keeps the class path it was made with.
    static JavaVM* Obtain(const std::string& classPath, std::string& error);
    // From JNI_OnLoad: the VM that loaded the game.
    static void Adopt(JavaVM* vm);
    // Null until Obtain or Adopt succeeded.
    static JavaVM* Current();
    // The calling thread's environment, attached if needed; null without a VM.
    static JNIEnv* Env();
};

}  // namespace engine::jni
