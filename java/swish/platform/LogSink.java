package swish.platform;

/**
 * A host's own log for the game's debug log, set with {@link GameLog#setSink}. An Android host
 * forwards each line to logcat: {@code GameLog.setSink((level, text) -> Log.println(level,
 * "swish", text))}.
 */
@FunctionalInterface
public interface LogSink {
    /**
     * One line of the game's log, on the game's thread while it runs a frame (or is created or
     * finished): hand it on and return quickly; do not call back into {@link SwishGame} from here.
     *
     * @param level {@link GameLog#DEBUG}, {@link GameLog#WARN} or {@link GameLog#ERROR}: the
     *     priorities of Android's {@code android.util.Log}
     * @param text the line, without a "warning: " or "error: " prefix
     */
    void log(int level, String text);
}
