/*
 * Finds the X11 window behind a Java component by way of the JDK's JAWT interface. The entry point
 * is looked up in the VM's own library at run time and remembered for the process; each call then
 * gets a drawing surface, locks it, reads the display name and window id, and gives everything
 * back. Failures come back as false with one line of reason, and no exception raised on the way
 * stays pending. Without the JAWT headers at build time, only a stub that reports this is built.
 */
#include "engine/jni/JawtWindow.h"

#include "engine/jni/JavaString.h"

#if __has_include(<jawt_md.h>)
// Left undefined when the header is absent; the preprocessor then reads it as 0 in the #if below
// and picks the stub.
#define SWISH_HAVE_JAWT 1
#include <jawt.h>
#include <jawt_md.h>

#include <dlfcn.h>

#include <mutex>
#endif

namespace engine::jni {

#if SWISH_HAVE_JAWT

namespace {

using GetAwt = jboolean(JNICALL*)(JNIEnv*, JAWT*);

// JAWT_GetAWT from the VM's own libjawt (java.home/lib/libjawt.so): the
// library is no dependency of the game's, which also loads on VMs without AWT.
GetAwt FindGetAwt(JNIEnv* env, std::string& error) {
    // Guards `found`. Only success is remembered: after a failure `found` is still null, so the
    // next call searches again.
    static std::mutex mutex;
    static GetAwt found = nullptr;
    std::lock_guard<std::mutex> lock(mutex);
    if (found) return found;
    jclass system = env->FindClass("java/lang/System");
    jmethodID getProperty =
        system ? env->GetStaticMethodID(system, "getProperty", "(Ljava/lang/String;)Ljava/lang/String;") : nullptr;
    std::string home;
    if (getProperty) {
        jstring key = env->NewStringUTF("java.home");
        auto value = static_cast<jstring>(env->CallStaticObjectMethod(system, getProperty, key));
        if (!env->ExceptionCheck() && value) home = JavaString::FromJava(env, value);
        env->ExceptionClear();
        if (value) env->DeleteLocalRef(value);
        env->DeleteLocalRef(key);
    }
    env->ExceptionClear();
    if (system) env->DeleteLocalRef(system);
    const std::string path = home + "/lib/libjawt.so";
    // An unknown home would leave the path "/lib/libjawt.so", outside any JDK, so nothing is
    // opened then. The handle is never closed, because `found` points into the library.
    void* library = home.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        error = "no JAWT in this Java VM (" + (home.empty() ? std::string("java.home unknown") : path) +
                "): a headless JDK cannot give a window";
        return nullptr;
    }
    found = reinterpret_cast<GetAwt>(dlsym(library, "JAWT_GetAWT"));
    if (!found) error = path + " has no JAWT_GetAWT";
    return found;
}

}  // namespace

bool JawtWindow::Find(JNIEnv* env, jobject component, NativeWindow& out, std::string& error) {
    if (!component) {
        error = "no view given";
        return false;
    }
    GetAwt getAwt = FindGetAwt(env, error);
    if (!getAwt) return false;
    JAWT awt{};
    awt.version = JAWT_VERSION_1_4;
    if (!getAwt(env, &awt)) {
        env->ExceptionClear();
        error = "JAWT is not available in this VM (headless?)";
        return false;
    }
    JAWT_DrawingSurface* surface = awt.GetDrawingSurface(env, component);
    if (!surface) {
        env->ExceptionClear();
        error = "the view is not a heavyweight AWT component (a java.awt.Canvas)";
        return false;
    }
    bool ok = false;
    const jint lock = surface->Lock(surface);
    // The result is a set of bits: a successful lock may also carry "changed" flags, so only the
    // error bit is tested.
    if (lock & JAWT_LOCK_ERROR) {
        error = "the view's drawing surface cannot be locked (not displayable yet: show its window first)";
    } else {
        if (JAWT_DrawingSurfaceInfo* info = surface->GetDrawingSurfaceInfo(surface)) {
            const auto* x11 = static_cast<const JAWT_X11DrawingSurfaceInfo*>(info->platformInfo);
            if (x11 && x11->drawable) {
                // Both values are copied while the lock is held; `out` is written only on this
                // path.
                out.window = static_cast<unsigned long>(x11->drawable);
                const char* name = x11->display ? DisplayString(x11->display) : nullptr;
                out.display = name ? name : "";
                ok = true;
            } else {
                error = "the view has no X11 window";
            }
            surface->FreeDrawingSurfaceInfo(info);
        } else {
            error = "the view has no drawing surface yet (not displayable)";
        }
        // Reached only when the lock was obtained, whereas the surface below is freed on either
        // path.
        surface->Unlock(surface);
    }
    awt.FreeDrawingSurface(surface);
    env->ExceptionClear();
    return ok;
}

#else

// A VM without AWT (Android's): its views are Surfaces, not AWT components.
bool JawtWindow::Find(JNIEnv*, jobject, NativeWindow&, std::string& error) {
    error = "this build has no JAWT to find an AWT view's window with";
    return false;
}

#endif

}  // namespace engine::jni
