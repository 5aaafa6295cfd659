package swish.platform;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;

/**
 * Keeps the host in step with the game for reproducible runs: called after each frame on the
 * game's thread, it moves the host's manual clock on by the frame's time and waits until the
 * host has sent every answer due by then. Only once the game has acquired the activity: asking
 * for it earlier would announce the host's state before the game asked.
 *
 * <p>Any host under the activity's name can be kept in step if it offers what the reference
 * host does: {@code public static Object runningOrNull()} (the activity once the game has
 * acquired it, else null), {@code public void advanceClock(String seconds)} (moves its clock
 * on) and {@code public void awaitIdle()} (returns once every answer due has been sent). Found
 * by reflection, so a host without them still runs: the driver says once what is missing and
 * the run goes on with the host's own timing.
 */
final class Lockstep {
    private static final String ACTIVITY = "app.quillfern.portal.sdk.MainPageV4Activity";

    private static boolean unavailable;
    private static Method runningOrNull;
    private static Method advanceClock;
    private static Method awaitIdle;
    private static Object host;

    private Lockstep() {}

    static void afterFrame(float frameSeconds) {
        if (unavailable) return;
        try {
            if (host == null) {
                if (runningOrNull == null) find();
                if (unavailable) return;
                host = runningOrNull.invoke(null);
                if (host == null) return;
            }
            advanceClock.invoke(host, Float.toString(frameSeconds));
            awaitIdle.invoke(host);
        } catch (IllegalAccessException | InvocationTargetException e) {
            giveUp("the host's lockstep call failed: " + (e.getCause() != null ? e.getCause() : e));
        }
    }

    private static void find() {
        try {
            Class<?> activity = Class.forName(ACTIVITY);
            runningOrNull = activity.getMethod("runningOrNull");
            advanceClock = activity.getMethod("advanceClock", String.class);
            awaitIdle = activity.getMethod("awaitIdle");
        } catch (ClassNotFoundException | NoSuchMethodException e) {
            giveUp("the host cannot be kept in step (it needs static runningOrNull(), advanceClock(String)"
                    + " and awaitIdle()): " + e);
        }
    }

    private static void giveUp(String why) {
        unavailable = true;
        System.err.println("swish driver: --lockstep off: " + why);
    }
}
