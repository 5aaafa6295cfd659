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

class JavaInterop {
public:
    virtual ~JavaInterop() = default;
    // new className() through its no-argument constructor; null on failure.
    virtual JavaRef NewObject(std::string_view className) = 0;
    // A static method of the object's class, no argument, returning an object.
    virtual JavaRef CallStaticObject(const JavaRef& through, std::string_view method) = 0;
    // A public void instance method taking nothing, or one java.lang.String.
    virtual bool CallVoid(const JavaRef& target, std::string_view method,
                          std::optional<std::string_view> arg) = 0;
};

}  // namespace engine
