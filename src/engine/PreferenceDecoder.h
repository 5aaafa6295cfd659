#pragma once
// Reads the text of a preference file entry by entry: every good entry is
// kept, every bad one is dropped and named. The text is streamed (no JSON
// document is built), so a deeply nested or huge value costs no stack and is
// simply a bad entry. Any thread.
//
// A good entry is {"type": "int"|"float"|"string", "value": V} where V is a
// whole number within int range, a finite number within float range, or a
// string of at most kMaxPreferenceString bytes.
#include "engine/PreferenceValue.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PreferenceDecoder {
public:
    struct Result {
        PreferenceMap values;               // the good entries
        std::vector<std::string> dropped;   // each bad entry: "\"KEY\" (why)"
        // Why the text is not a store at all ("is not valid JSON", "is not a
        // JSON object"), or where a store's text breaks off ("is cut off or
        // damaged at byte N"); empty when the whole text was read.
        std::string damage;
        bool notAStore = false;  // nothing in it can be used: to be kept aside whole
    };

    static Result Decode(std::string_view text);
};

}  // namespace engine
