#pragma once
// Reads the text of a preference file entry by entry: every good entry is
// kept, every bad one is dropped and named. The text is streamed (no JSON
// document is built), so a deeply nested or huge value costs no stack and is
// simply a bad entry. Any thread.
//
// Syntax damage (a flipped byte, a number beyond double range, a lone
// surrogate) ends the JSON parser, not the reading: it starts again at the
// next place an entry reads whole from (the damaged line, a line start, a
// quote after a comma; bounded to a few passes over the text), the entry the
// damage hit is named when its key was read, and the damaged bytes are placed
// in `damage`. One UTF-8 byte-order mark is skipped; more than one, or UTF-16
// text (read as such), is reported in `damage`, so the original is kept aside.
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
        // JSON object"), or what was wrong with a store's text ("is cut off or
        // damaged at byte N", "is damaged at bytes N, M", byte-order marks),
        // "; "-separated; empty when the whole text read as it should.
        std::string damage;
        bool notAStore = false;  // nothing in it can be used: to be kept aside whole
    };

    static Result Decode(std::string_view text);
};

}  // namespace engine
