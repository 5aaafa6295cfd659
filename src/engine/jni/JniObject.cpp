/*
 * Holds the Java object through a global reference, which outlives the native call that made it
 * and is valid on every thread.
 */
#include "engine/jni/JniObject.h"

#include "engine/jni/JavaVirtualMachine.h"

namespace engine::jni {

JniObject::JniObject(JNIEnv* env, jobject object, std::string className)
    : object_(env->NewGlobalRef(object)), className_(std::move(className)) {}

JniObject::~JniObject() {
    if (!object_) return;
    if (JNIEnv* env = JavaVirtualMachine::Env()) env->DeleteGlobalRef(object_);
}

}  // namespace engine::jni
