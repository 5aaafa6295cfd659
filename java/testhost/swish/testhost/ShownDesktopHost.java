package swish.testhost;

import app.quillfern.portal.sdk.DesktopHost;
import java.awt.Frame;

/** The desktop host started on a thread of its own, for tests that act on its window. */
final class ShownDesktopHost {
    private ShownDesktopHost() {}

    /**
     * Runs {@link DesktopHost#main} with {@code hostArgs} and returns its window once it shows
     * (the process exits 4 when none shows within a minute, 3 when the host throws); {@code
     * started} receives the host's thread.
     */
    static Frame start(String[] hostArgs, Thread[] started) throws InterruptedException {
        Thread host = new Thread(() -> {
            try {
                DesktopHost.main(hostArgs);
            } catch (Exception e) {
                e.printStackTrace();
                System.exit(3);
            }
        }, "desktop-host");
        host.start();
        started[0] = host;
        for (long until = System.nanoTime() + 60_000_000_000L; System.nanoTime() < until; ) {
            for (Frame f : Frame.getFrames())
                if (f.isShowing()) return f;
            Thread.sleep(20);
        }
        System.err.println("the desktop host's window did not show within a minute");
        System.exit(4);
        return null;
    }
}
