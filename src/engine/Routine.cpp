#include "engine/Routine.h"

#include <cstdio>
#include <exception>

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // Game logic does not throw; an escaping exception is a programmer error.
    std::fputs("fatal: exception escaped a routine\n", stderr);
    std::terminate();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

}  // namespace engine
