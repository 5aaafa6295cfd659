#pragma once
// Where the game keeps a file of its own under the XDG base directory rules:
// $<variable>/swish/<file> when the variable holds an absolute path (the
// rules ignore a relative one), else $HOME/<underHome>/swish/<file> when HOME
// is absolute, else empty: an app process without them (Android's) has no
// such place, and its working folder ("/" there) is not one either. Reads
// the environment; any thread.
#include <string>

namespace engine {

// `variable` as "XDG_DATA_HOME", `underHome` its default below $HOME, as ".local/share".
std::string XdgPath(const char* variable, const char* underHome, const char* file);

}  // namespace engine
