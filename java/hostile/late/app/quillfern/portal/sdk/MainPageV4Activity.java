package app.quillfern.portal.sdk;

import swish.platform.HostMessages;

/**
 * A host on its own real clock, without the lockstep hooks: half a second after the game
 * acquires it, a thread of its own announces the HP state (as a host app whose server answers
 * late). Every protocol call is accepted and ignored.
 */
public class MainPageV4Activity {
    public static final long ANNOUNCE_AFTER_MILLIS = 500;
    private static MainPageV4Activity running;

    public static synchronized MainPageV4Activity getmForOrvaneActitviy() {
        if (running == null) {
            running = new MainPageV4Activity();
            Thread announcer = new Thread(() -> {
                try {
                    Thread.sleep(ANNOUNCE_AFTER_MILLIS);
                } catch (InterruptedException e) {
                    return;
                }
                HostMessages.send("OrvaneFunctionCaller", "setMaxHp", "10");
                HostMessages.send("OrvaneFunctionCaller", "hpNumSync", "10");
            }, "late-announcer");
            announcer.setDaemon(true);
            announcer.start();
        }
        return running;
    }

    public void showInterstitialAd() {
        HostMessages.send("OrvaneFunctionCaller", "gameResume", "");
    }

    public void sureShowInterstitialAd() {}
    public void earnGemFromReward(String num) {}
    public void consumeGems(String num) {}
    public void addGamePlayHP() {}
    public void spendHP(String num) {}
    public void earnHP(String num) {}
    public void showRewardedVideoWithType(String type) {}
    public void showLuckyRefillHPDialog() {}
    public void sendFirebaseLogEvent(String event) {}
    public void sendDebugLogEvent(String text) {}
    public void addGamePlay() {}
    public void addGameRecord(String result) {}
}
