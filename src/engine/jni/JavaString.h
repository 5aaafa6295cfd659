#pragma once
// Text between the game (UTF-8) and Java (UTF-16). JNI's *StringUTF calls
// speak "modified UTF-8", which differs from UTF-8 for characters outside
// the BMP (emoji) and for NUL, so text goes through UTF-16 here instead.
// Invalid input becomes U+FFFD rather than failing. Any attached thread.
#include <jni.h>

#include <string>
#include <string_view>

namespace engine::jni {

class JavaString {
public:
    static std::u16string FromUtf8(std::string_view utf8);
    static std::string ToUtf8(std::u16string_view utf16);

    // A new local reference; null if the VM is out of memory (an exception is then pending).
    static jstring ToJava(JNIEnv* env, std::string_view utf8);
    // A null reference reads as the empty text.
    static std::string FromJava(JNIEnv* env, jstring text);
};

}  // namespace engine::jni
