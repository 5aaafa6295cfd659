package swish.platform;

/**
 * Host messages from the host app to the game.
 *
 * <p>{@link #send} may be called from any Java thread, at any time after the game has bound
 * its native side (when the game starts the VM, before its scene is built; when Java loads the
 * game as a shared library, in {@code JNI_OnLoad}). Messages are delivered on the game's main
 * thread between frames, in the order they were sent. A null argument reads as the empty text.
 * A message sent while no game is running is dropped.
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
