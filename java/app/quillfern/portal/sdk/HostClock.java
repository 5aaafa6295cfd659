package app.quillfern.portal.sdk;

import java.util.concurrent.atomic.AtomicLong;

/**
 * The reference host's sense of time, in seconds. The real clock follows System.nanoTime; the
 * manual clock moves only when told to, so that a conformance run can keep the host in step
 * with the game's clock and compare answers frame for frame. Any thread.
 */
final class HostClock {
    private final boolean manual;
    private final long origin = System.nanoTime();
    private final AtomicLong manualNanos = new AtomicLong();

    HostClock(boolean manual) {
        this.manual = manual;
    }

    boolean isManual() {
        return manual;
    }

    double nowSeconds() {
        long nanos = manual ? manualNanos.get() : System.nanoTime() - origin;
        return nanos / 1e9;
    }

    /** Manual clock only; ignored by the real clock. */
    void advance(double seconds) {
        if (manual && seconds > 0) manualNanos.addAndGet(Math.round(seconds * 1e9));
    }
}
