#include "engine/jni/JavaVirtualMachine.h"

#include "engine/jni/JvmLocator.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace engine::jni {

namespace {

using CreateVmFn = jint (*)(JavaVM**, void**, void*);
using CreatedVmsFn = jint (*)(JavaVM**, jsize, jsize*);

std::atomic<JavaVM*> g_vm{nullptr};

std::mutex& CreationMutex() {
    // Leaked on purpose: Java threads may still run while statics are destroyed at exit.
    static auto* mutex = new std::mutex;
    return *mutex;
}

// Detaches, when the thread ends, a thread that Env() attached.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread t_attached;

JavaVM* CreateVm(const std::string& classPath, std::string& error) {
    const auto library = JvmLocator::Find(error);
    if (!library) return nullptr;
    // RTLD_GLOBAL: the VM's own libraries (libjava, libnio) resolve symbols against it.
    void* handle = dlopen(library->c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        const char* why = dlerror();
        error = "cannot load " + *library + ": " + (why ? why : "unknown error");
        return nullptr;
    }
    // An earlier VM in this process (made by other code) is used rather than a second one.
    if (auto created = reinterpret_cast<CreatedVmsFn>(dlsym(handle, "JNI_GetCreatedJavaVMs"))) {
        JavaVM* existing = nullptr;
        jsize count = 0;
        if (created(&existing, 1, &count) == JNI_OK && count > 0) return existing;
    }
    auto create = reinterpret_cast<CreateVmFn>(dlsym(handle, "JNI_CreateJavaVM"));
    if (!create) {
        error = *library + " has no JNI_CreateJavaVM";
        return nullptr;
    }
    // As the java launcher does: no class path given means $CLASSPATH, else the current folder.
    std::string effective = classPath;
    if (effective.empty()) {
        const char* fromEnvironment = std::getenv("CLASSPATH");
        effective = fromEnvironment && *fromEnvironment ? fromEnvironment : ".";
    }
    std::string classPathOption = "-Djava.class.path=" + effective;
    std::vector<JavaVMOption> options(3);
    options[0].optionString = classPathOption.data();
    // The game keeps its own signals (SIGINT, SIGTERM, SIGQUIT); the VM still
    // uses SIGSEGV internally, which is why sanitizer runs set handle_segv=0.
    options[1].optionString = const_cast<char*>("-Xrs");
    options[2].optionString = const_cast<char*>("-Djava.awt.headless=true");
    JavaVMInitArgs args{};
    args.version = JavaVirtualMachine::kJniVersion;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    const jint result = create(&vm, reinterpret_cast<void**>(&env), &args);
    if (result != JNI_OK || !vm) {
        error = "the Java VM did not start (JNI_CreateJavaVM returned " + std::to_string(result) + ")";
        return nullptr;
    }
    // The creating thread is attached by the VM itself and stays attached.
    return vm;
}

}  // namespace

JavaVM* JavaVirtualMachine::Obtain(const std::string& classPath, std::string& error) {
    std::lock_guard lock(CreationMutex());
    if (JavaVM* vm = g_vm.load()) return vm;
    JavaVM* vm = CreateVm(classPath, error);
    if (vm) g_vm.store(vm);
    return vm;
}

void JavaVirtualMachine::Adopt(JavaVM* vm) {
    std::lock_guard lock(CreationMutex());
    g_vm.store(vm);
}

JavaVM* JavaVirtualMachine::Current() { return g_vm.load(); }

JNIEnv* JavaVirtualMachine::Env() {
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;
    void* env = nullptr;
    const jint state = vm->GetEnv(&env, kJniVersion);
    if (state == JNI_OK) return static_cast<JNIEnv*>(env);
    if (state != JNI_EDETACHED) return nullptr;
    JavaVMAttachArgs args{kJniVersion, const_cast<char*>("swish native"), nullptr};
    if (vm->AttachCurrentThreadAsDaemon(&env, &args) != JNI_OK) return nullptr;
    t_attached.vm = vm;
    return static_cast<JNIEnv*>(env);
}

}  // namespace engine::jni
