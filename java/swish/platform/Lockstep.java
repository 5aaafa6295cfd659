package swish.platform;

import app.quillfern.portal.sdk.MainPageV4Activity;

/**
 * Keeps the reference host in step with the game for reproducible runs: called after each
 * frame on the game's thread, it moves the host's manual clock on by the frame's time and waits
 * until the host has sent every answer due by then. Only once the game has acquired the
 * activity: asking for it earlier would announce the host's state before the game asked.
 */
final class Lockstep {
    private static MainPageV4Activity host;

    private Lockstep() {}

    static void afterFrame(float frameSeconds) {
        if (host == null) {
            host = MainPageV4Activity.runningOrNull();
            if (host == null) return;
        }
        host.advanceClock(Float.toString(frameSeconds));
        try {
            host.awaitIdle();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
