/*
 * Looks a method up through Java reflection when only its name is known, then turns the reflected
 * object into a JNI method id. Each step feeds the next, and a failed one yields null, so the rest
 * are skipped and control falls through to the single frame pop. The id is handed out only after
 * the modifiers and the return type have been checked.
 */
#include "engine/jni/JniReflection.h"

#include "engine/jni/JavaString.h"

namespace engine::jni {

namespace {

constexpr jint kStaticModifier = 0x0008;  // java.lang.reflect.Modifier.STATIC

}  // namespace

jmethodID JniReflection::PublicStaticObjectMethod(JNIEnv* env, jclass cls, std::string_view name) {
    // A failed push leaves an OutOfMemoryError pending and no frame to pop, hence the direct
    // return. The six local references made below fit in the 8 slots.
    if (env->PushLocalFrame(8) != JNI_OK) {
        env->ExceptionClear();
        return nullptr;
    }
    // Every step is checked before the next call: nothing is called with an exception pending.
    const auto failed = [env](const void* got) {
        // A null result counts as failure even when no exception came with it.
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            return true;
        }
        return got == nullptr;
    };
    jmethodID id = nullptr;
    jclass classClass = env->FindClass("java/lang/Class");
    jclass methodClass = failed(classClass) ? nullptr : env->FindClass("java/lang/reflect/Method");
    if (!failed(methodClass)) {
        jmethodID getMethod = env->GetMethodID(classClass, "getMethod",
                                               "(Ljava/lang/String;[Ljava/lang/Class;)Ljava/lang/reflect/Method;");
        jmethodID getModifiers = env->GetMethodID(methodClass, "getModifiers", "()I");
        jmethodID getReturnType = env->GetMethodID(methodClass, "getReturnType", "()Ljava/lang/Class;");
        jmethodID isPrimitive = env->GetMethodID(classClass, "isPrimitive", "()Z");
        if (!failed(getMethod) && !failed(getModifiers) && !failed(getReturnType) && !failed(isPrimitive)) {
            jstring jname = JavaString::ToJava(env, name);
            jobjectArray noParameters = failed(jname) ? nullptr : env->NewObjectArray(0, classClass, nullptr);
            // NoSuchMethodException when there is no public method of that name.
            jobject reflected = failed(noParameters) ? nullptr : env->CallObjectMethod(cls, getMethod, jname, noParameters);
            if (!failed(reflected)) {
                const jint modifiers = env->CallIntMethod(reflected, getModifiers);
                auto returned = env->ExceptionCheck() ? nullptr : static_cast<jclass>(env->CallObjectMethod(reflected, getReturnType));
                if (!failed(returned)) {
                    const bool primitive = env->CallBooleanMethod(returned, isPrimitive);
                    // A public static method has modifiers 0x0009, and 0x0009 & 0x0008 is nonzero;
                    // a plain public one has 0x0001 and gives 0. Void methods drop out too, since
                    // void.class counts as primitive.
                    if (!env->ExceptionCheck() && (modifiers & kStaticModifier) && !primitive)
                        id = env->FromReflectedMethod(reflected);
                    env->ExceptionClear();
                }
            }
        }
    }
    // The id is no local reference, so it outlives the frame.
    env->PopLocalFrame(nullptr);
    return id;
}

}  // namespace engine::jni
