package app.quillfern.portal.sdk;

import java.util.HashMap;
import java.util.Map;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import swish.platform.HostMessages;
import swish.platform.SwishGame;

/**
 * One activity serving every game of the process, as a host with two views has it: each play a
 * game makes (addGamePlayHP) is answered later, from a thread of the host's own, with setGems
 * and the number of plays that game has made so far, sent to the game that made the call (the
 * handle SwishGame.current() gave inside it). Interstitials are answered at once (gameResume,
 * inside the call). Everything else is ignored.
 */
public class MainPageV4Activity {
    private static final MainPageV4Activity RUNNING = new MainPageV4Activity();
    private static final ExecutorService WORKER = Executors.newSingleThreadExecutor(action -> {
        Thread thread = new Thread(action, "host-worker");
        thread.setDaemon(true);
        return thread;
    });

    private final Map<Long, Integer> plays = new HashMap<>();

    public static MainPageV4Activity getmForOrvaneActitviy() {
        return RUNNING;
    }

    public void addGamePlayHP() {
        long game = SwishGame.current();
        int count;
        synchronized (plays) {
            count = plays.merge(game, 1, Integer::sum);
        }
        WORKER.execute(() -> HostMessages.send(game, "OrvaneFunctionCaller", "setGems", Integer.toString(count)));
    }

    public void showInterstitialAd() {
        HostMessages.send("OrvaneFunctionCaller", "gameResume", "");
    }

    public void sureShowInterstitialAd() {}
    public void earnGemFromReward(String num) {}
    public void consumeGems(String num) {}
    public void spendHP(String num) {}
    public void earnHP(String num) {}
    public void showRewardedVideoWithType(String type) {}
    public void showLuckyRefillHPDialog() {}
    public void sendFirebaseLogEvent(String event) {}
    public void sendDebugLogEvent(String text) {}
    public void addGamePlay() {}
    public void addGameRecord(String result) {}
}
