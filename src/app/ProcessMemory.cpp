#include "app/ProcessMemory.h"

#include <cstdlib>  // the C library's own header first: it says which library it is

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {

void ProcessMemory::SettleAfterWarmUp() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    malloc_trim(0);
#endif
}

}  // namespace app
