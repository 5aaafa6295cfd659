/*
 * Converts text between UTF-8 and UTF-16 one code point at a time, and carries it across JNI as
 * counted UTF-16 units. ToJava runs FromUtf8 before it makes the string; FromJava copies the units
 * out and runs ToUtf8. The two converters share no state, and each malformed piece costs one
 * replacement character while the text around it survives.
 */
#include "engine/jni/JavaString.h"

namespace engine::jni {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Above U+FFFF the code point is split into a surrogate pair: U+1F600 less 0x10000 is 0xF600,
// whose upper ten bits 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00.
void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

}  // namespace

std::u16string JavaString::FromUtf8(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: no sequence yields more units than it has bytes, four bytes making two
    // units at most.
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int length = 0;
        char32_t c = 0;
        // The smallest code point that needs this length. It rejects overlong forms: C0 80 decodes
        // to 0, below 0x80, and becomes U+FFFD.
        char32_t minimum = 0;
        if (lead < 0x80) { length = 1; c = lead; }
        else if ((lead & 0xE0) == 0xC0) { length = 2; c = lead & 0x1F; minimum = 0x80; }
        else if ((lead & 0xF0) == 0xE0) { length = 3; c = lead & 0x0F; minimum = 0x800; }
        else if ((lead & 0xF8) == 0xF0) { length = 4; c = lead & 0x07; minimum = 0x10000; }
        else { AppendUtf16(out, kReplacement); ++i; continue; }
        // Stops at the first byte that is no continuation, so a cut sequence does not swallow what
        // follows: E2 82 41 gives U+FFFD, then "A".
        int taken = 1;
        while (taken < length && i + taken < utf8.size() &&
               (static_cast<unsigned char>(utf8[i + taken]) & 0xC0) == 0x80) {
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + taken]) & 0x3F);
            ++taken;
        }
        const bool valid = taken == length && c >= minimum && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        AppendUtf16(out, valid ? c : kReplacement);
        i += static_cast<std::size_t>(taken);
    }
    return out;
}

std::string JavaString::ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        // Looking ahead needs the bounds test first, since a high surrogate may be the last unit.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, kReplacement);  // an unpaired surrogate
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

jstring JavaString::ToJava(JNIEnv* env, std::string_view utf8) {
    const std::u16string utf16 = FromUtf8(utf8);
    // The length is passed explicitly, so a NUL inside the text does not end it.
    return env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
}

std::string JavaString::FromJava(JNIEnv* env, jstring text) {
    if (!text) return {};
    const jsize length = env->GetStringLength(text);
    std::u16string utf16(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(utf16.data()));
    return ToUtf8(utf16);
}

}  // namespace engine::jni
