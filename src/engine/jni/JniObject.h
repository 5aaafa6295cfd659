#pragma once
// A Java object held by the game: one JNI global reference, released when
// the last JavaRef to it goes (on whichever thread that is; the thread is
// attached for the release if needed). The class name is kept so that calls
// find the class's cached method ids without asking Java again.
#include "engine/JavaInterop.h"

#include <jni.h>

#include <string>

namespace engine::jni {

class JniObject final : public JavaObject {
public:
    // Takes a new global reference to `object`.
    JniObject(JNIEnv* env, jobject object, std::string className);
    ~JniObject() override;
    JniObject(const JniObject&) = delete;
    JniObject& operator=(const JniObject&) = delete;

    jobject get() const { return object_; }
    const std::string& className() const { return className_; }

private:
    jobject object_;
    std::string className_;  // dotted, as Class.getName() gives it
};

}  // namespace engine::jni
