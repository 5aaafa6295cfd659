/*
 * Routes ALSA's error lines through one process-wide handler, which looks at a thread-local
 * pointer to choose between the collecting object and stderr. Objects on one thread nest like a
 * stack: each remembers the previous collector and puts it back when destroyed, so they must go in
 * reverse order on the thread that made them.
 */
#include "engine/sdl/AlsaLibraryLines.h"

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine::sdl {

namespace {

thread_local AlsaLibraryLines* t_collecting = nullptr;

void Handle(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    // Longer text is cut to 511 characters.
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    std::string message = text;
    if (err != 0) message += std::string(": ") + snd_strerror(err);
    if (t_collecting) {
        t_collecting->Keep(std::move(message));
        return;
    }
    // Another thread's line (a device in use failing later): as the library's own handler writes it.
    std::fprintf(stderr, "ALSA lib %s:%i:(%s) %s\n", file, line, function, message.c_str());
}

}  // namespace

AlsaLibraryLines::AlsaLibraryLines() : outer_(t_collecting) {
    static std::once_flag installed;
    std::call_once(installed, [] { snd_lib_error_set_handler(&Handle); });
    t_collecting = this;
}

AlsaLibraryLines::~AlsaLibraryLines() { t_collecting = outer_; }

void AlsaLibraryLines::Keep(std::string line) {
    ++count_;
    last_ = std::move(line);
}

}  // namespace engine::sdl
