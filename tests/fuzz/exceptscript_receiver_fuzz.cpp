// Host messages to the ExceptScript framework's receiver ("ExceptScriptReceiver").
#include "CourtHost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::CourtHost court;
    court.Deliver("ExceptScriptReceiver", data, size);
    return 0;
}
