#pragma once
// The platform's Java interop: construct a Java object by class name and call
// methods by name with zero or one string argument. The JNI backend lives in
// engine/jni; without a JVM there is no backend (Engine::java() is null).
// Every call reports failure (missing class or method, a Java exception) by
// its result and never throws; the backend logs each failing method once.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// An opaque reference to a Java object (a global reference under JNI).
class JavaObject {
public:
    virtual ~JavaObject() = default;
};
using JavaRef = std::shared_ptr<JavaObject>;

// How a call into Java went. A caller waiting for the host's answer to a call
// needs the difference: a call that never reached the host's code (no VM, no
// object, no such method) will never be answered, one that reached it and
// threw may well have been (the host can answer before it throws).
enum class JavaCallOutcome {
    Done,        // the method ran and returned
    NotReached,  // the method did not run
    Threw,       // the method ran and threw; the exception was cleared and logged
};

// A JavaCallOutcome that reads as true only when the call was done.
class JavaCallResult {
public:
    JavaCallResult(JavaCallOutcome outcome) : outcome_(outcome) {}
    JavaCallOutcome outcome() const { return outcome_; }
    explicit operator bool() const { return outcome_ == JavaCallOutcome::Done; }

private:
    JavaCallOutcome outcome_;
};

class JavaInterop {
public:
    virtual ~JavaInterop() = default;
    // new className() through its no-argument constructor; null on failure.
    virtual JavaRef NewObject(std::string_view className) = 0;
    // A static method of the object's class, no argument, returning an object.
    virtual JavaRef CallStaticObject(const JavaRef& through, std::string_view method) = 0;
    // A public void instance method taking nothing, or one java.lang.String.
    virtual JavaCallResult CallVoid(const JavaRef& target, std::string_view method,
                          std::optional<std::string_view> arg) = 0;
};

}  // namespace engine
