package swish.platform;

/**
 * Where the game's debug log goes. With a sink set, every line of every game in this process
 * goes to it and none to stderr. Without one, warnings and errors go to stderr and the rest only
 * to the game's trace. The trace ({@code --trace}) has every line either way.
 *
 * <p>Set the sink before the first {@code create} to see the lines a game writes while it
 * starts; it may be set or cleared from any thread at any time, and is read at each line. A sink
 * that throws is dropped: the exception is cleared and the game's lines go to stderr again.
 */
public final class GameLog {
    /** The levels a sink is given: the priorities of Android's {@code android.util.Log}. */
    public static final int DEBUG = 3;
    public static final int WARN = 5;
    public static final int ERROR = 6;

    private static volatile LogSink sink;

    private GameLog() {}

    /** The sink for every game's log lines; null to send them to stderr again. */
    public static synchronized void setSink(LogSink sink) {
        GameLog.sink = sink;
    }

    /** Called by the game for each line; false when there is no sink to take it. */
    static boolean emit(int level, String text) {
        LogSink current = sink;
        if (current == null) return false;
        try {
            current.log(level, text);
            return true;
        } catch (RuntimeException e) {
            synchronized (GameLog.class) {
                if (sink == current) sink = null;
            }
            System.err.println("swish: the log sink threw " + e + "; the game's log goes to stderr again");
            return false;
        }
    }
}
