#pragma once
// How the window executable's process takes its memory from the C library:
// process-wide, so set only by an executable's own main (and by the
// benchmark standing in for it), never by the game as a library inside a
// host's process.
namespace app {

class ProcessMemory {
public:
    // At the start of main, before any thread. Blocks from 64 KB up get
    // mappings of their own, given back whole when freed, instead of heap
    // that stays resident: the shader compiler's passing blocks of 64 to
    // 128 KB (glibc's threshold) left holes in the heap under what the
    // renderer keeps (measured: the window's peak 1.5 MB lower at 540x960,
    // frame time alike). Nothing where the C library is not glibc.
    static void SetUpForWindow();
    // Gives the system back the pages of freed heap memory wherever in the
    // heap they lie (the C library returns on its own only a free top): for
    // when a large passing use is over, as the shader compiler's is once the
    // first frame's programs are built (its built-in functions lie low in
    // the heap, under what the renderer keeps; measured: the peak 2 MB lower).
    static void ReturnFreedPages();
};

}  // namespace app
