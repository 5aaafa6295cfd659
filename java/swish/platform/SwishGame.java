package swish.platform;

/**
 * The game loaded as a shared library, driven by a Java host, as an Android host drives it.
 *
 * <p>Load the library first ({@code System.load} with its path, or {@code
 * System.loadLibrary("swish_jni_game")}); its {@code JNI_OnLoad} binds these methods and {@link
 * HostMessages#send}. A game is the value a {@code create} method returns until {@link #finish} is
 * called.
 *
 * <p>Threads: one thread drives a game, its main thread: the one that created it, which calls
 * every method but {@link #touch} and {@link #mouse} for the life of the game (with a picture, the
 * game's GL context is current on it). {@link #touch}, {@link #mouse} and {@link
 * HostMessages#send} may be called from any thread, the UI thread for instance; what they pass in
 * is applied at the start of the next frame, in the order it was sent. A call with a handle that
 * was never created, a call with a finished handle from the game's thread, and any other call
 * from another thread than the game's, throws {@link IllegalStateException}. {@link #touch} and
 * {@link #mouse} with a finished handle from another thread (a view's last touches racing the
 * finish) are ignored and counted on stderr, the 1st, 10th, 100th ... time.
 *
 * <p>Calls from inside the game: the game calls the host's activity methods on its main thread
 * while a frame runs (and runs a script's {@code afterFrame} hook between its frames). From there
 * {@link #pause}, {@link #resume}, {@link #surfaceChanged}, {@link HostMessages#send} and the
 * reading calls are allowed; {@link #frame}, {@link #runScript} and {@link #finish} throw {@link
 * IllegalStateException}: they would run or free the game under the frame that called out. Make
 * them once the frame has returned.
 *
 * <p>The embedding loop: {@link #createInView} once the view is shown (or {@code
 * createOffscreen}, {@code createWithWindow}), {@link #surfaceChanged} when it is laid out anew,
 * {@link #touch} from the view's touch listener, {@link #frame} at the game's rate ({@link
 * #frameTime}), with {@link #readPixels} after it to show an offscreen picture, and {@link
 * #finish} at the end, before the view goes.
 */
public final class SwishGame {
    /** {@link #touch} phases; the values of Android's {@code MotionEvent.getActionMasked()}. */
    public static final int TOUCH_BEGAN = 0;
    public static final int TOUCH_ENDED = 1;
    public static final int TOUCH_MOVED = 2;
    public static final int TOUCH_CANCELLED = 3;
    /** A second finger's begin and end ({@code ACTION_POINTER_DOWN}, {@code ACTION_POINTER_UP}). */
    public static final int TOUCH_POINTER_BEGAN = 5;
    public static final int TOUCH_POINTER_ENDED = 6;

    /** {@link #mouse} actions, numbered as the touch phases. */
    public static final int MOUSE_DOWN = 0;
    public static final int MOUSE_UP = 1;
    public static final int MOUSE_MOVE = 2;

    private SwishGame() {}

    /**
     * Builds a game from the options of the swish command line (for example {@code --scene},
     * {@code --seed}, {@code --trace}, {@code --prefs}, {@code --device-time}); the host app is
     * always the Java side, so {@code --host} and {@code --classpath} are not needed. The device
     * clock is the real local clock unless {@code --device-time} gives a fixed start (then it
     * moves with the frames' time). {@code --files DIR} names the folder for the game's own
     * files (an Android app's {@code getFilesDir()}): its preferences ({@code prefs.json}) and its
     * debug log ({@code swish.log}); without it, and without HOME and the XDG variables (as in an
     * app process), nothing is saved, and one warning says so. {@code --assets DIR} names the
     * asset folder (or give the assets as bytes with {@link #putAsset}), and {@code --font FILE}
     * a font for texts when fontconfig is missing or finds none. Every game starts from the same state, however many were
     * created and finished before it in this process; host messages sent before it is created
     * reach its first frame. This game has no picture and no sound (frames and scripts only);
     * {@link #createOffscreen} and {@link #createWithWindow} give it both.
     *
     * @throws IllegalArgumentException with the reason when the options are not accepted
     */
    public static native long create(String[] options);

    /**
     * As {@link #create}, drawing every frame into an offscreen surface of {@code width} x
     * {@code height} pixels (OpenGL through EGL, no display needed) that {@link #readPixels}
     * reads, with sound through the audio device. The user interface lays itself out for that
     * size; {@code --screen} is not needed.
     *
     * @throws IllegalArgumentException with the reason when the options are not accepted, a side
     *     is outside 1 to 16384, or nothing can draw offscreen here
     */
    public static native long createOffscreen(String[] options, int width, int height);

    /**
     * As {@link #create}, in the game's own window of {@code width} x {@code height} (the
     * window's mouse and touch events come in with each frame), with sound. The host still drives
     * {@link #frame}; {@link #closeRequested} tells when the window was closed.
     *
     * @throws IllegalArgumentException with the reason when the options are not accepted, a side
     *     is outside 1 to 16384, or there is no display to open a window on
     */
    public static native long createWithWindow(String[] options, int width, int height);

    /**
     * Gives the game an asset by name, for every game created after this call: {@code name} is a
     * path below the asset folder, as {@code "strings/ja.json"} (the texts of a language) or {@code
     * "fonts/Game.ttf"} (a font for texts when the system's font lookup finds none). An Android
     * host passes what {@code getAssets().open(name)} reads, as its packaged assets are no
     * files. A name given here is taken before the same name in the asset folder ({@code
     * --assets}); {@code null} bytes take the name out again. A running game keeps the assets it
     * was created with. Any thread.
     *
     * @throws IllegalArgumentException when the name is empty, absolute or has a {@code ..} part
     */
    public static native void putAsset(String name, byte[] bytes);

    /**
     * As {@link #create}, drawing every frame straight into the host's own view: on the desktop a
     * {@code java.awt.Canvas} (through the JDK's JAWT, an EGL window surface on its X11 window,
     * on a display connection of the game's own, so drawing never takes AWT's lock). The picture
     * has the view's size and follows it by itself when it is resized ({@link #surfaceChanged}
     * only makes the next frame look); {@link #readPixels} still reads the last frame, for tests
     * and screenshots. Call it on the game thread once the view is displayable (its window
     * shown), and {@link #finish} the game before the view goes away: in the Canvas's {@code
     * removeNotify}, as an Android host does in {@code surfaceDestroyed}, since a frame drawn
     * into a window that is gone is lost without a word.
     *
     * @throws IllegalArgumentException with the reason when the options are not accepted, the
     *     view is not a displayable AWT component, or its window cannot be drawn into
     */
    public static native long createInView(String[] options, Object view);

    /** The frame time of the game's target frame rate, in seconds. */
    public static native float frameTime(long game);

    /**
     * Runs one frame of {@code seconds}; host messages, touches and mouse events sent before it
     * are delivered in it. A time that is not a finite number of 0 or more (NaN, negative,
     * infinite) runs as a frame of 0 s, with one warning for the life of the game. While paused
     * it runs nothing, but a game with its own window still takes that window's events (a close
     * is seen by {@link #closeRequested}, clicks and touches are dropped).
     *
     * @throws IllegalStateException when called while the game's frame or script runs
     */
    public static native void frame(long game, float seconds);

    /**
     * One touch event, from any thread: finger {@code id} at ({@code x}, {@code y}) in the view's
     * pixels, origin top-left, as Android reports them. {@code phase} is one of the {@code
     * TOUCH_} values; the first finger down also acts as the pointer. Applied at the next frame
     * with the window's per-frame rules (a finger's begin and its end never fall in one frame).
     * An unknown phase or a position that is not a number is ignored and counted in a warning.
     */
    public static native void touch(long game, int id, int phase, float x, float y);

    /**
     * One mouse event of the left button, from any thread, in the view's pixels (origin
     * top-left); {@code action} is one of the {@code MOUSE_} values. Most hosts send touches only.
     */
    public static native void mouse(long game, int action, float x, float y);

    /**
     * The host's view has a new size in pixels: the user interface lays itself out again at the
     * next frame, and later pictures have that size (a window is resized to it). Offscreen, {@link
     * #pictureSize} gives the new size at once; {@link #readPixels} gives false until a frame of
     * that size is drawn.
     *
     * @throws IllegalArgumentException when a side is outside 1 to 16384
     */
    public static native void surfaceChanged(long game, int width, int height);

    /** The size {@link #readPixels} gives now, {width, height}; {0, 0} without a picture. */
    public static native int[] pictureSize(long game);

    /**
     * Copies the last frame drawn into {@code argb}: 0xAARRGGBB pixels (alpha 0xFF), row by row
     * from the top-left, as {@code BufferedImage.setRGB} and Android's {@code Bitmap.setPixels}
     * take them. False, with the reason on stderr, without a picture, before the first frame, and
     * after {@link #surfaceChanged} until a frame of the new size is drawn (never the old frame
     * read with the new size).
     *
     * @throws IllegalArgumentException when the array holds fewer ints than {@link #pictureSize}
     *     gives now, width x height
     */
    public static native boolean readPixels(long game, int[] argb);

    /** Whether the game's window (createWithWindow) was closed or Escape pressed. */
    public static native boolean closeRequested(long game);

    /**
     * Plays a scenario script (JSON Lines, as {@code swish --script} reads) against the game,
     * running its frames; false with the reason on stderr when a line could not act.
     *
     * @param afterFrame run on this thread after every frame, or null; if it throws, the
     *     exception is printed and the script goes on without it
     * @throws IllegalStateException when called while the game's frame or script runs
     */
    public static native boolean runScript(long game, String path, Runnable afterFrame);

    /**
     * The host app goes to the background (Android's {@code onPause}): the game saves its
     * preferences at once, as the app may be killed without another word, and runs no frame
     * until {@link #resume}; a {@link #frame} call meanwhile does nothing. A second pause is
     * ignored. Touches do not live through the background, as on Android: those sent before the
     * pause that no frame took yet, and those sent while paused, are dropped, and a finger still
     * down at the pause is cancelled ({@code TOUCH_CANCELLED}) in the first frame after {@link
     * #resume}, so its later moves do nothing until it goes down again.
     */
    public static native void pause(long game);

    /**
     * The host app is back in the foreground ({@code onResume}). The next {@link #frame} reads
     * the device clock afresh, so HP refills that fell due in the background are added, one per
     * frame, as the lives display catches up. Game time is not moved on by the time away (one
     * frame counts at most 0.25 s of game time). Without a pause it does nothing.
     */
    public static native void resume(long game);

    /**
     * Saves the game's preferences and frees it. Host messages the game did not take in a frame
     * (sent after its last frame, or while it finishes) wait for the next game, as those sent
     * after it.
     *
     * @throws IllegalStateException when called while the game's frame or script runs
     */
    public static native void finish(long game);

    /**
     * The game whose frame runs on the calling thread: inside a host method the game called, the
     * handle of the game that called it; 0 anywhere else. A host serving several games from one
     * activity keeps it to answer later with {@link HostMessages#send(long, String, String,
     * String)}.
     */
    public static native long current();
}
