package swish.platform;

/**
 * Host messages from the host app to the game.
 *
 * <p>{@link #send} may be called from any Java thread, at any time after the game has bound
 * its native side (when the game starts the VM, before its scene is built; when Java loads the
 * game as a shared library, in {@code JNI_OnLoad}, that is once {@code System.load} returns).
 * Messages are delivered on the game's main thread at the start of a frame, in the order they
 * were sent. A null argument reads as the empty text. At most 10,000 messages (32 MiB of text)
 * wait for one game at a time; a message past that is dropped, and the game logs how many were.
 *
 * <p>Which game: {@link #send(long, String, String, String)} names it by the handle its
 * {@code create} call returned; a message for a game that is not running (finished, or never
 * created) is dropped and counted in one line on stderr. {@link #send(String, String, String)}
 * goes to the game whose frame runs on the calling thread when there is one (a host method
 * answering inside a call the game made), otherwise to the most recently created game still
 * running; so a host with one game never needs the handle. Messages it sends while no game
 * exists (before {@link SwishGame#create}, or between the last {@link SwishGame#finish} and the
 * next create) wait and reach the next game's first frame; so do those the last running game
 * did not take in a frame of its own (sent after its last frame, or while it finished), with
 * the count of any dropped meanwhile.
 */
public final class HostMessages {
    private HostMessages() {}

    /**
     * Posts one host message to the game running the current frame on this thread, else to the
     * most recently created game still running, else to the next game created.
     *
     * @param object the scene object that receives it, normally "OrvaneFunctionCaller"
     * @param method the host message, for example "setGems"
     * @param arg its one argument; integers as decimal text, "" when it takes none
     */
    public static native void send(String object, String method, String arg);

    /**
     * Posts one host message to one game.
     *
     * @param game the handle a {@code SwishGame.create} method returned
     * @param object the scene object that receives it, normally "OrvaneFunctionCaller"
     * @param method the host message, for example "setGems"
     * @param arg its one argument; integers as decimal text, "" when it takes none
     */
    public static native void send(long game, String object, String method, String arg);
}
