package swish.platform;

/**
 * The game loaded as a shared library, driven by a Java host, as an Android host drives it.
 *
 * <p>Load the library first ({@code System.load} with its path, or {@code
 * System.loadLibrary("swish_jni_game")}); its {@code JNI_OnLoad} binds these methods and {@link
 * HostMessages#send}. All methods of one game must be called from the same thread, the game's
 * main thread. A game is the value {@link #create} returns until {@link #finish} is called.
 */
public final class SwishGame {
    private SwishGame() {}

    /**
     * Builds a game from the options of the swish command line (for example {@code --scene},
     * {@code --seed}, {@code --trace}, {@code --prefs}, {@code --device-time}); the host app is
     * always the Java side, so {@code --host} and {@code --classpath} are not needed. The device
     * clock is the real local clock unless {@code --device-time} gives a fixed start (then it
     * moves with the frames' time). Every game starts from the same state, however many were
     * created and finished before it in this process; host messages sent before it is created
     * reach its first frame.
     *
     * @throws IllegalArgumentException with the reason when the options are not accepted
     */
    public static native long create(String[] options);

    /** The frame time of the game's target frame rate, in seconds. */
    public static native float frameTime(long game);

    /** Runs one frame of {@code seconds}; host messages sent before it are delivered in it. */
    public static native void frame(long game, float seconds);

    /**
     * Plays a scenario script (JSON Lines, as {@code swish --script} reads) against the game,
     * running its frames; false with the reason on stderr when a line could not act.
     *
     * @param afterFrame run on this thread after every frame, or null; if it throws, the
     *     exception is printed and the script goes on without it
     */
    public static native boolean runScript(long game, String path, Runnable afterFrame);

    /**
     * The host app goes to the background (Android's {@code onPause}): the game saves its
     * preferences at once, as the app may be killed without another word, and runs no frame
     * until {@link #resume}; a {@link #frame} call meanwhile does nothing. A second pause is
     * ignored.
     */
    public static native void pause(long game);

    /**
     * The host app is back in the foreground ({@code onResume}). The next {@link #frame} reads
     * the device clock afresh, so HP refills that fell due in the background are added, one per
     * frame, as the lives display catches up. Game time is not moved on by the time away (one
     * frame counts at most 0.25 s of game time). Without a pause it does nothing.
     */
    public static native void resume(long game);

    /** Saves the game's preferences and frees it. */
    public static native void finish(long game);
}
