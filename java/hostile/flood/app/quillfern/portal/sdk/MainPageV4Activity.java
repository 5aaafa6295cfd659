package app.quillfern.portal.sdk;

import swish.platform.HostMessages;

/**
 * A hostile host: as soon as the game acquires it, many threads at once send host messages
 * ("updateGemUI" with the argument "THREAD:SEQUENCE"), while the game keeps running its frames.
 */
public class MainPageV4Activity {
    public static final int THREADS = 8;
    public static final int MESSAGES = 500;
    private static MainPageV4Activity running;

    public static synchronized MainPageV4Activity getmForOrvaneActitviy() {
        if (running == null) {
            running = new MainPageV4Activity();
            for (int t = 0; t < THREADS; t++) {
                final int thread = t;
                Thread sender = new Thread(() -> {
                    for (int i = 0; i < MESSAGES; i++)
                        HostMessages.send("OrvaneFunctionCaller", "updateGemUI", thread + ":" + i);
                }, "flood-" + t);
                sender.setDaemon(true);
                sender.start();
            }
        }
        return running;
    }

    public void addGamePlayHP() {}

    public void showInterstitialAd() {
        HostMessages.send("OrvaneFunctionCaller", "gameResume", "");
    }
}
