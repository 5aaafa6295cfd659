package swish.platform;

/**
 * Host messages from the host app to the game.
 *
 * <p>{@link #send} may be called from any Java thread, at any time after the game has bound
 * its native side (when the game starts the VM, before its scene is built; when Java loads the
 * game as a shared library, in {@code JNI_OnLoad}, that is once {@code System.load} returns).
 * Messages are delivered on the game's main thread at the start of a frame, in the order they
 * were sent. Messages sent while no game exists (before {@link SwishGame#create}, or between
 * {@link SwishGame#finish} and the next create) wait and reach the next game's first frame; so do
 * those a game did not take in a frame of its own (sent after its last frame, or while it
 * finished), with the count of any dropped meanwhile. A
 * null argument reads as the empty text. At most 10,000 messages (32 MiB of text) wait at a
 * time; a message past that is dropped, and the game logs how many were.
 */
public final class HostMessages {
    private HostMessages() {}

    /**
     * Posts one host message.
     *
     * @param object the scene object that receives it, normally "OrvaneFunctionCaller"
     * @param method the host message, for example "setGems"
     * @param arg its one argument; integers as decimal text, "" when it takes none
     */
    public static native void send(String object, String method, String arg);
}
