package app.quillfern.portal.sdk;

import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;
import swish.platform.HostMessages;

/**
 * A hostile host that looks right: a host team's first host, written from the README, with the
 * mistakes such a host makes. It plays a whole session and answers every call, so nothing fails
 * outright; only a comparison with the reference host shows it wrong. It offers the lockstep hooks,
 * so that comparison is exact. Its mistakes:
 *
 * <ul>
 *   <li>it announces its state only the first time the activity is acquired (a second game in
 *       the process starts with no HP);
 *   <li>HP never refills with time: it has no refill clock, only the game counts down;
 *   <li>{@code earnGemFromReward} is answered with the gems earned, not the new balance;
 *   <li>{@code hpTimeSync} after a play reads its clock a second time, a moment later, and says
 *       179 for a fresh 180 s refill.
 * </ul>
 */
public class MainPageV4Activity {
    private static final String RECEIVER = "OrvaneFunctionCaller";
    private static MainPageV4Activity running;

    private final ExecutorService worker = Executors.newSingleThreadExecutor(action -> {
        Thread thread = new Thread(action, "sloppy-host");
        thread.setDaemon(true);
        return thread;
    });
    private final boolean manual = "manual".equals(System.getProperty("quillfern.host.clock", "real"));
    private double manualNow;
    private int hp = 10;
    private int gems;

    public static synchronized MainPageV4Activity getmForOrvaneActitviy() {
        if (running == null) {
            running = new MainPageV4Activity();
            running.later(() -> {
                send("setMaxHp", "10");
                send("setRefillPeriod", "180");
                send("hpNumSync", "10");
                send("hpTimeSync", "-1");
                send("setGems", "0");
                send("setRewardedVideo", "");
                send("clearDoubleReward", "");
                send("setCountry", "US");
            });
        }
        return running;
    }

    public static synchronized Object runningOrNull() {
        return running;
    }

    public synchronized void advanceClock(String seconds) {
        manualNow += Double.parseDouble(seconds);
    }

    public void awaitIdle() throws Exception {
        worker.submit(() -> {}).get(10, TimeUnit.SECONDS);
    }

    private synchronized double now() {
        return manual ? manualNow : System.nanoTime() / 1e9;
    }

    public void showInterstitialAd() {
        later(() -> send("gameResume", ""));
    }

    public void sureShowInterstitialAd() {
        later(() -> send("gameResume", ""));
    }

    public synchronized void earnGemFromReward(String num) {
        gems += Integer.parseInt(num.trim());
        later(() -> send("setGems", num));
    }

    public synchronized void consumeGems(String num) {
        gems -= Integer.parseInt(num.trim());
        int balance = gems;
        later(() -> {
            send("setGems", Integer.toString(balance));
            send("onConsumeResultReceived", "");
        });
    }

    public synchronized void addGamePlayHP() {
        double start = now();
        hp -= 1;
        int left = hp;
        double refillAt = start + 180;
        // A moment later: the second reading of the clock.
        double later = now() + 0.5;
        int seconds = (int) Math.floor(refillAt - later);
        later(() -> {
            send("hpNumSync", Integer.toString(left));
            send("hpTimeSync", Integer.toString(seconds));
        });
    }

    public void spendHP(String num) {
        addGamePlayHP();
    }

    public synchronized void earnHP(String num) {
        hp += Integer.parseInt(num.trim());
    }

    public void showRewardedVideoWithType(String type) {
        later(() -> send("onRewardedVideoCompleted", type));
    }

    public synchronized void showLuckyRefillHPDialog() {
        hp = 10;
        later(() -> {
            send("hpNumSync", "10");
            send("hpTimeSync", "-1");
        });
    }

    public void sendFirebaseLogEvent(String event) {}

    public void sendDebugLogEvent(String text) {}

    public void addGamePlay() {}

    public void addGameRecord(String result) {}

    public void switchIndividualPageFragment() {}

    private void later(Runnable answer) {
        worker.execute(answer);
    }

    private static void send(String method, String arg) {
        HostMessages.send(RECEIVER, method, arg);
    }
}
