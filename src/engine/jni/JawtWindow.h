#pragma once
// The native window behind an AWT component (a java.awt.Canvas), through the
// JDK's JAWT: on X11 the display's name and the window's id, which a
// drawing context of the game's own then connects to. AWT's lock is held
// only while the surface's description is read, never while the game draws.
// The component must be displayable (shown, or packed in a shown frame).
// libjawt is found beside the running VM (java.home/lib) and opened once.
// Any Java thread.
#include <jni.h>

#include <string>

namespace engine::jni {

struct NativeWindow {
    std::string display;      // the X display's name, as XOpenDisplay takes it
    unsigned long window = 0; // the X window id
};

class JawtWindow {
public:
    // False with one line of reason (no JAWT, not displayable, not X11).
    static bool Find(JNIEnv* env, jobject component, NativeWindow& out, std::string& error);
};

}  // namespace engine::jni
