/*
 * Lets the game create Java objects and call their methods by name, without a Java failure ever
 * stopping it. A call gets the thread's environment, opens a frame for its local references,
 * clears any leftover exception, looks up the class and method through caches, makes the call and
 * takes whatever it threw. Failures become a null reference or an outcome value, and most are
 * logged once per cause. The caches and the set of reported causes are shared by all calls and
 * have no lock here.
 */
#include "engine/jni/JniInterop.h"

#include "engine/HostText.h"
#include "engine/Log.h"
#include "engine/jni/HostMessageBridge.h"
#include "engine/jni/JavaString.h"
#include "engine/jni/JavaVirtualMachine.h"
#include "engine/jni/JniReflection.h"

#include <algorithm>

namespace engine::jni {

namespace {

constexpr const char* kNoArgVoid = "()V";
constexpr const char* kStringArgVoid = "(Ljava/lang/String;)V";

// Frees every local reference a call makes, whichever way it returns.
class LocalFrame {
public:
    // When the push fails no frame exists, so the destructor must not pop one; it would remove a
    // frame belonging to someone else.
    LocalFrame(JNIEnv* env, jint capacity) : env_(env), pushed_(env->PushLocalFrame(capacity) == JNI_OK) {
        if (!pushed_) env_->ExceptionClear();  // OutOfMemoryError from the push itself
    }
    ~LocalFrame() {
        // Passing null carries no reference out of the frame: an object that is to outlive the
        // call needs more than its local reference before the method returns.
        if (pushed_) env_->PopLocalFrame(nullptr);
    }
    bool ok() const { return pushed_; }

private:
    JNIEnv* env_;
    bool pushed_;
};

// FindClass wants slashes: "java.lang.String" becomes "java/lang/String". A nested class keeps its
// dollar sign.
std::string SlashedName(std::string_view dotted) {
    std::string name(dotted);
    std::replace(name.begin(), name.end(), '.', '/');
    return name;
}

}  // namespace

JniInterop::JniInterop(Log& log, HostMessageQueue* queue) : log_(&log), queue_(queue) {
    // Comes before the VM check, so the queue is bound even when Java calls are going to be
    // skipped.
    if (queue_) HostMessageBridge::Bind(queue_);
    JNIEnv* env = Env();
    if (!env) return;
    LocalFrame frame(env, 8);
    // Core classes of every JDK; held for the life of the interop.
    jclass cls = env->FindClass("java/lang/Class");
    jclass throwable = env->FindClass("java/lang/Throwable");
    if (!cls || !throwable) {
        env->ExceptionClear();
        ReportOnce("core", "Java: the VM lacks its core classes; Java calls are skipped");
        return;
    }
    // The local reference goes with the frame at the end of the constructor, so a global one is
    // made.
    throwableClass_ = static_cast<jclass>(env->NewGlobalRef(throwable));
    classGetName_ = env->GetMethodID(cls, "getName", "()Ljava/lang/String;");
    throwableToString_ = env->GetMethodID(throwable, "toString", "()Ljava/lang/String;");
    env->ExceptionClear();
}

JniInterop::~JniInterop() {
    // Unbinding needs no environment, so it comes before the early return below.
    if (queue_) HostMessageBridge::Unbind(queue_);
    // Asks the VM directly instead of through Env(), so a missing VM is not logged during
    // destruction.
    JNIEnv* env = JavaVirtualMachine::Env();
    if (!env) return;
    for (auto& [name, entry] : classes_)
        if (entry.cls) env->DeleteGlobalRef(entry.cls);
    if (throwableClass_) env->DeleteGlobalRef(throwableClass_);
}

JNIEnv* JniInterop::Env() {
    JNIEnv* env = JavaVirtualMachine::Env();
    if (!env) ReportOnce("env", "Java: no VM for this thread; Java calls are skipped");
    return env;
}

// The key decides what counts as the same problem, not the text: a second line under a known key
// is dropped even if it reads differently.
void JniInterop::ReportOnce(const std::string& key, const std::string& line) {
    if (reported_.insert(key).second) log_->Error(line);
}

bool JniInterop::TakeException(JNIEnv* env, const std::string& what) {
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return false;
    // Has to come before toString() is called, since JNI allows almost no calls while an exception
    // is pending.
    env->ExceptionClear();
    std::string description = "an exception";
    if (throwableToString_) {
        auto text = static_cast<jstring>(env->CallObjectMethod(thrown, throwableToString_));
        if (env->ExceptionCheck()) env->ExceptionClear();  // toString() itself threw
        else if (text) description = JavaString::FromJava(env, text);
        if (text) env->DeleteLocalRef(text);
    }
    env->DeleteLocalRef(thrown);
    // Keyed by the call and not by the exception, so a method that throws every frame logs one
    // line, even if its later exceptions differ.
    ReportOnce("threw " + what,
               "Java: " + what + " threw " + HostText::Printable(description) + "; the game goes on without it");
    return true;
}

// Gives the dotted name, the same form that keys `classes_`; empty when getName is unavailable or
// throws.
std::string JniInterop::NameOf(JNIEnv* env, jclass cls) {
    if (!classGetName_) return {};
    auto name = static_cast<jstring>(env->CallObjectMethod(cls, classGetName_));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return {};
    }
    std::string out = JavaString::FromJava(env, name);
    if (name) env->DeleteLocalRef(name);
    return out;
}

JniInterop::ClassEntry& JniInterop::ClassNamed(JNIEnv* env, const std::string& dottedName) {
    if (auto found = classes_.find(dottedName); found != classes_.end()) return found->second;
    // The entry is made before the lookup, so an absent class is remembered with a null `cls` and
    // is not searched for again here.
    ClassEntry& entry = classes_[dottedName];
    jclass cls = env->FindClass(SlashedName(dottedName).c_str());
    if (cls) {
        entry.cls = static_cast<jclass>(env->NewGlobalRef(cls));
        env->DeleteLocalRef(cls);
    } else {
        env->ExceptionClear();  // NoClassDefFoundError: expected when the class is absent
        ReportOnce("class " + dottedName,
                   "Java: class " + HostText::Printable(dottedName) + " not found; its calls are skipped");
    }
    return entry;
}

JniInterop::ClassEntry& JniInterop::ClassOf(JNIEnv* env, const JniObject& object) {
    // An entry left without a class by a failed lookup by name does not count as found; it is
    // filled in below from the object itself, which always has a class.
    if (auto found = classes_.find(object.className()); found != classes_.end() && found->second.cls)
        return found->second;
    ClassEntry& entry = classes_[object.className()];
    jclass cls = env->GetObjectClass(object.get());
    entry.cls = static_cast<jclass>(env->NewGlobalRef(cls));
    env->DeleteLocalRef(cls);
    return entry;
}

jmethodID JniInterop::Method(JNIEnv* env, ClassEntry& entry, const std::string& key, std::string_view name,
                             const char* signature) {
    // A null id is cached too, so a missing method is looked up once. The key holds the signature
    // because overloads have different ids: "show()V" and "show(Ljava/lang/String;)V" are separate
    // entries.
    if (auto found = entry.methods.find(key); found != entry.methods.end()) return found->second;
    jmethodID id = env->GetMethodID(entry.cls, std::string(name).c_str(), signature);
    if (!id) env->ExceptionClear();  // NoSuchMethodError
    entry.methods.emplace(key, id);
    return id;
}

jmethodID JniInterop::StaticObjectMethod(JNIEnv* env, ClassEntry& entry, const std::string& className,
                                         std::string_view name) {
    // The suffix keeps these apart from the instance methods in the same map, whose keys end in a
    // signature: "get static" against "get()V".
    const std::string key = std::string(name) + " static";
    if (auto found = entry.methods.find(key); found != entry.methods.end()) return found->second;
    // The getter's declared return type is the host's own class, which the
    // game cannot know; reflection finds the public no-argument method by name.
    jmethodID id = JniReflection::PublicStaticObjectMethod(env, entry.cls, name);
    if (!id)
        ReportOnce("static " + className + "." + std::string(name),
                   "Java: " + HostText::Printable(className) + " has no public static " + HostText::Printable(name) +
                       "() returning an object; the call is skipped");
    entry.methods.emplace(key, id);
    return id;
}

JavaRef JniInterop::NewObject(std::string_view className) {
    JNIEnv* env = Env();
    if (!env) return nullptr;
    LocalFrame frame(env, 8);
    if (!frame.ok()) return nullptr;
    // An exception left over on this thread would make the calls below illegal, and would
    // otherwise be blamed on this constructor.
    TakeException(env, "earlier Java code");
    const std::string name(className);
    ClassEntry& entry = ClassNamed(env, name);
    if (!entry.cls) return nullptr;
    jmethodID constructor = Method(env, entry, "<init>" + std::string(kNoArgVoid), "<init>", kNoArgVoid);
    if (!constructor) {
        ReportOnce("new " + name,
                   "Java: " + HostText::Printable(name) + " has no constructor without arguments; not created");
        return nullptr;
    }
    jobject object = env->NewObject(entry.cls, constructor);
    // The exception test stands first so that it runs even when `object` is null, as it is after a
    // throw.
    if (TakeException(env, "new " + HostText::Printable(name) + "()") || !object) return nullptr;
    return std::make_shared<JniObject>(env, object, name);
}

JavaRef JniInterop::CallStaticObject(const JavaRef& through, std::string_view method) {
    // A null reference and one that is not a JniObject both end up as null here, and the call is
    // quietly given up.
    const auto* target = dynamic_cast<const JniObject*>(through.get());
    if (!target) return nullptr;
    JNIEnv* env = Env();
    if (!env) return nullptr;
    LocalFrame frame(env, 8);
    if (!frame.ok()) return nullptr;
    TakeException(env, "earlier Java code");
    // `through` only supplies the class: the static method is looked up there and called without
    // the object.
    ClassEntry& entry = ClassOf(env, *target);
    jmethodID id = StaticObjectMethod(env, entry, target->className(), method);
    if (!id) return nullptr;
    jobject result = env->CallStaticObjectMethod(entry.cls, id);
    // A method that simply returns null gives null without a log line; only a throw is reported.
    if (TakeException(env, HostText::Printable(target->className()) + "." + HostText::Printable(method)) || !result)
        return nullptr;
    jclass resultClass = env->GetObjectClass(result);
    // Named after the object's actual class, not the method's declared return type, so later calls
    // on it look in that class.
    return std::make_shared<JniObject>(env, result, NameOf(env, resultClass));
}

JavaCallResult JniInterop::CallVoid(const JavaRef& target, std::string_view method,
                                   std::optional<std::string_view> arg) {
    using enum JavaCallOutcome;
    const auto* object = dynamic_cast<const JniObject*>(target.get());
    if (!object) return NotReached;
    JNIEnv* env = Env();
    if (!env) return NotReached;
    LocalFrame frame(env, 8);
    if (!frame.ok()) return NotReached;
    TakeException(env, "earlier Java code");
    ClassEntry& entry = ClassOf(env, *object);
    // Only an absent argument selects the method without parameters; an empty string still calls
    // the one taking a String.
    const char* signature = arg ? kStringArgVoid : kNoArgVoid;
    const std::string key = std::string(method) + signature;
    jmethodID id = Method(env, entry, key, method, signature);
    // The class name is the host's (getClass().getName()), so it is made printable.
    const std::string what =
        HostText::Printable(object->className()) + "." + HostText::Printable(method) + (arg ? "(String)" : "()");
    if (!id) {
        ReportOnce("missing " + what, "Java: no method void " + what + "; the call is skipped");
        return NotReached;
    }
    if (arg) {
        jstring text = JavaString::ToJava(env, *arg);
        // The method has not been entered yet, so this counts as not reached rather than as
        // thrown.
        if (TakeException(env, "building the argument of " + what)) return NotReached;
        env->CallVoidMethod(object->get(), id, text);
    } else {
        env->CallVoidMethod(object->get(), id);
    }
    // Threw means the Java method was called and may have done part of its work, unlike
    // NotReached, where it never began.
    return TakeException(env, what) ? Threw : Done;
}

}  // namespace engine::jni
