#pragma once
// Finds methods whose JNI signature the game cannot spell: a host's static
// getter is declared to return the host's own class, which the game does not
// know. java.lang.Class.getMethod finds the public method by name and the
// method id comes from the reflected object.
#include <jni.h>

#include <string_view>

namespace engine::jni {

class JniReflection {
public:
    // The public static method `name` of `cls` that takes no argument and
    // returns an object (any reference type); null when there is none. No
    // exception is left pending, and the local references it makes are freed.
    static jmethodID PublicStaticObjectMethod(JNIEnv* env, jclass cls, std::string_view name);
};

}  // namespace engine::jni
