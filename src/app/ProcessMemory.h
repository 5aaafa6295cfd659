#pragma once
// How the window executable's process takes its memory from the C library:
// process-wide, so set only by an executable's own main (and by the
// benchmark standing in for it), never by the game as a library inside a
// host's process.
namespace app {

class ProcessMemory {
public:
    // For when the first frame's programs are built, the start's large
    // passing use of memory (the shader compiler's) over. Gives the system
    // back the pages of freed heap memory wherever in the heap they lie (the
    // C library returns on its own only a free top; the compiler's built-in
    // functions lie low, under what the renderer keeps: the peak 2 MB
    // lower), and from then on gives blocks from 64 KB up mappings of their
    // own, returned whole when freed, instead of heap that stays resident
    // (the peak 1.5 MB lower at 540x960). Not from the start: with the C
    // library's own threshold, which grows as large blocks are freed, the
    // compiler's allocations stay in the heap, and a first start with an
    // empty shader cache reached its first frame 30 ms sooner. Nothing where
    // the C library is not glibc.
    static void SettleAfterWarmUp();
};

}  // namespace app
