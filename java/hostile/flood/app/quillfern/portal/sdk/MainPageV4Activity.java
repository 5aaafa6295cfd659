package app.quillfern.portal.sdk;

import swish.platform.HostMessages;

/**
 * A hostile host: as soon as the game acquires it, many threads at once send host messages
 * ("updateGemUI" with the argument "THREAD:SEQUENCE"), while the game keeps running its frames.
 * The getter returns once every thread runs (at most ten seconds), so that a fast headless run
 * does not end before the JVM has started them.
 */
public class MainPageV4Activity {
    public static final int THREADS = 8;
    public static final int MESSAGES = 500;
    private static MainPageV4Activity running;

    public static synchronized MainPageV4Activity getmForOrvaneActitviy() {
        if (running == null) {
            running = new MainPageV4Activity();
            final java.util.concurrent.CountDownLatch started = new java.util.concurrent.CountDownLatch(THREADS);
            for (int t = 0; t < THREADS; t++) {
                final int thread = t;
                Thread sender = new Thread(() -> {
                    started.countDown();
                    for (int i = 0; i < MESSAGES; i++)
                        HostMessages.send("OrvaneFunctionCaller", "updateGemUI", thread + ":" + i);
                }, "flood-" + t);
                sender.setDaemon(true);
                sender.start();
            }
            try {
                started.await(10, java.util.concurrent.TimeUnit.SECONDS);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }
        return running;
    }

    public void addGamePlayHP() {}

    public void showInterstitialAd() {
        HostMessages.send("OrvaneFunctionCaller", "gameResume", "");
    }
}
