/* Preloaded into a process (LD_PRELOAD), makes every fsync and fdatasync
 * take SWISH_FSYNC_DELAY_MS milliseconds longer (default 20): the flash of a
 * slow phone. The real call still runs, after the delay. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>

static void delay(void) {
    const char* text = getenv("SWISH_FSYNC_DELAY_MS");
    long ms = text ? strtol(text, NULL, 10) : 20;
    if (ms <= 0) return;
    struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&t, &t) != 0) {
    }
}

int fsync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    delay();
    return real(fd);
}

int fdatasync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    delay();
    return real(fd);
}
