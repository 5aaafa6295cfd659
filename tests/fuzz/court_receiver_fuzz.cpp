// Host messages to the court's receiver ("OrvaneFunctionCaller"): any method,
// any argument, in any order, must be handled or refused, never crash.
#include "CourtHost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::CourtHost court;
    court.Deliver("OrvaneFunctionCaller", data, size);
    return 0;
}
