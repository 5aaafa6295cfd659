package app.quillfern.portal.sdk;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import swish.platform.HostMessages;
import swish.platform.SwishGame;

/**
 * The reference host app: the activity the game calls through JNI, answering as the game's host
 * emulator does. A host-app team can run the game against it to see what the game expects, and
 * compare their own answers with its.
 *
 * <p>The game constructs one object of this class, calls {@link #getmForOrvaneActitviy} through
 * it and keeps the activity returned; every later call is a public void method of the protocol
 * with no argument or one String, made on the game's main thread. Answers are host messages
 * sent with {@link HostMessages#send} from the host's own worker thread: at once where the
 * emulator answers in the call, after the server delay where it waits for its server. Each answer
 * goes to the game that made the call ({@link SwishGame#current} inside the call, its handle for
 * the answer), so several games in one process each get their own. Until a second game calls,
 * and where no game's frame makes the call, answers use the unaddressed send, as a host with one
 * game does.
 *
 * <p>Settings (system properties): {@code quillfern.host.serverDelay} seconds (0.1),
 * {@code quillfern.host.receiver} ("OrvaneFunctionCaller"), {@code quillfern.host.rewardedVideo}
 * (true), {@code quillfern.host.doubleReward} (false), {@code quillfern.host.country} ("US"),
 * {@code quillfern.host.clock} ("real", or "manual": time moves only through {@link
 * #advanceClock}).
 *
 * <p>Every protocol call received is recorded, in order, as {@code method(arg)}.
 */
public class MainPageV4Activity {
    static final int MAX_HP = 10;
    static final int HP_RECOVER_TIME = 180;

    private static final Object LOCK = new Object();
    private static MainPageV4Activity running;

    private final HostClock clock;
    private final HostWorker worker;
    private final double serverDelay;
    private final String receiver;
    private final boolean hasRewardedVideo;
    private final boolean isDoubleRewardPeriod;
    private final String country;
    private final List<String> calls = new ArrayList<>();

    // The accounts; guarded by `this`.
    private int numGem = 0;
    private int numHp = MAX_HP;
    private double refillAt;  // host-clock time of the next refill while below the maximum

    /** What the game constructs to reach the static getter; it starts nothing. */
    public MainPageV4Activity() {
        this(null);
    }

    private MainPageV4Activity(HostClock clock) {
        this.clock = clock;
        this.worker = clock != null ? new HostWorker(clock) : null;
        this.serverDelay = Double.parseDouble(System.getProperty("quillfern.host.serverDelay", "0.1"));
        this.receiver = System.getProperty("quillfern.host.receiver", "OrvaneFunctionCaller");
        this.hasRewardedVideo = Boolean.parseBoolean(System.getProperty("quillfern.host.rewardedVideo", "true"));
        this.isDoubleRewardPeriod = Boolean.parseBoolean(System.getProperty("quillfern.host.doubleReward", "false"));
        this.country = System.getProperty("quillfern.host.country", "US");
    }

    /**
     * The running activity, made on the first call. Every call announces the host's state (HP and
     * its refill, gems, flags, country): a game acquires the activity once, before its first
     * frame, and starts from nothing, so a second game in the same process needs the state as
     * much as the first.
     */
    public static MainPageV4Activity getmForOrvaneActitviy() {
        synchronized (LOCK) {
            if (running == null) {
                boolean manual = "manual".equals(System.getProperty("quillfern.host.clock", "real"));
                running = new MainPageV4Activity(new HostClock(manual));
            }
            running.announce(callingGame());
            return running;
        }
    }

    /** The running activity if the game has acquired it, else null; starts nothing. */
    public static MainPageV4Activity runningOrNull() {
        synchronized (LOCK) {
            return running;
        }
    }

    // --- the protocol ------------------------------------------------------------------------

    public void showInterstitialAd() {
        record("showInterstitialAd", null);
        long game = callingGame();
        // No advert in the reference host: the game may go on at once.
        now(() -> send(game, "gameResume", ""));
    }

    public void sureShowInterstitialAd() {
        record("sureShowInterstitialAd", null);
        long game = callingGame();
        now(() -> send(game, "gameResume", ""));
    }

    public void earnGemFromReward(String num) {
        record("earnGemFromReward", num);
        long game = callingGame();
        int n = parse(num);
        later(() -> {
            int balance;
            synchronized (this) {
                numGem += n;
                balance = numGem;
            }
            send(game, "setGems", Integer.toString(balance));
        });
    }

    public void consumeGems(String num) {
        record("consumeGems", num);
        long game = callingGame();
        int n = parse(num);
        later(() -> {
            int balance;
            synchronized (this) {
                numGem -= n;
                balance = numGem;
            }
            send(game, "setGems", Integer.toString(balance));
            send(game, "onConsumeResultReceived", "");
        });
    }

    public void addGamePlayHP() {
        record("addGamePlayHP", null);
        spendOne(callingGame());
    }

    /** One play, whatever the text: the game always sends "1". */
    public void spendHP(String num) {
        record("spendHP", num);
        spendOne(callingGame());
    }

    public void earnHP(String num) {
        record("earnHP", num);
        int n = parse(num);
        synchronized (this) {
            numHp += n;
        }
    }

    public void showRewardedVideoWithType(String type) {
        record("showRewardedVideoWithType", type);
        long game = callingGame();
        int t = parse(type);
        // Refill videos (type codes that are multiples of 10) fill the HP before the video ends.
        if (t % 10 == 0) refill(game);
        later(() -> send(game, "onRewardedVideoCompleted", Integer.toString(t)));
    }

    public void showLuckyRefillHPDialog() {
        record("showLuckyRefillHPDialog", null);
        refill(callingGame());
    }

    public void sendFirebaseLogEvent(String event) {
        record("sendFirebaseLogEvent", event);
    }

    public void sendDebugLogEvent(String text) {
        record("sendDebugLogEvent", text);
    }

    public void addGamePlay() {
        record("addGamePlay", null);
    }

    public void addGameRecord(String result) {
        record("addGameRecord", result);
    }

    public void switchIndividualPageFragment() {
        record("switchIndividualPageFragment", null);
    }

    // --- for conformance runs; not part of the protocol and not recorded ---------------------

    /** Every protocol call received so far, as {@code method(arg)}. */
    public synchronized List<String> recordedCalls() {
        return new ArrayList<>(calls);
    }

    /** Writes {@link #recordedCalls} to a file, one call a line (UTF-8). */
    public void writeCallLog(String path) throws IOException {
        Files.write(Paths.get(path), recordedCalls(), StandardCharsets.UTF_8);
    }

    /** Moves a manual host clock on by the seconds given (decimal text). */
    public void advanceClock(String seconds) {
        worker.advance(Double.parseDouble(seconds));
    }

    /** Returns once every answer due by now has been sent. */
    public void awaitIdle() throws InterruptedException {
        worker.awaitIdle();
    }

    public synchronized int gems() {
        return numGem;
    }

    public synchronized int hp() {
        catchUpRefill(clock.nowSeconds());
        return numHp;
    }

    // --- inside ------------------------------------------------------------------------------

    private void announce(long game) {
        now(() -> {
            String timeToRefill;
            int hp;
            int gems;
            synchronized (this) {
                double now = clock.nowSeconds();
                catchUpRefill(now);
                hp = numHp;
                gems = numGem;
                timeToRefill = hp >= MAX_HP ? "-1" : Integer.toString(secondsToRefill(now));
            }
            send(game, "setMaxHp", Integer.toString(MAX_HP));
            send(game, "setRefillPeriod", Integer.toString(HP_RECOVER_TIME));
            send(game, "hpNumSync", Integer.toString(hp));
            send(game, "hpTimeSync", timeToRefill);
            send(game, "setGems", Integer.toString(gems));
            send(game, hasRewardedVideo ? "setRewardedVideo" : "clearRewardedVideo", "");
            send(game, isDoubleRewardPeriod ? "setDoubleReward" : "clearDoubleReward", "");
            send(game, "setCountry", country);
        });
    }

    private void spendOne(long game) {
        int hp;
        int seconds;
        synchronized (this) {
            // One reading of the clock for the whole answer, as the emulator has one frame's
            // time: a second reading a moment later would answer 179 for a fresh 180 s refill.
            double now = clock.nowSeconds();
            catchUpRefill(now);
            // The refill clock starts when the count leaves the maximum, not on every play.
            if (numHp == MAX_HP) refillAt = now + HP_RECOVER_TIME;
            numHp -= 1;
            hp = numHp;
            seconds = secondsToRefill(now);
        }
        now(() -> {
            send(game, "hpNumSync", Integer.toString(hp));
            send(game, "hpTimeSync", Integer.toString(seconds));
        });
    }

    private void refill(long game) {
        synchronized (this) {
            numHp = MAX_HP;
        }
        now(() -> {
            send(game, "hpNumSync", Integer.toString(MAX_HP));
            send(game, "hpTimeSync", "-1");
        });
    }

    // Adds the refills that have fallen due; no message, as the game counts down on its own.
    private void catchUpRefill(double now) {
        while (numHp < MAX_HP && refillAt <= now) {
            numHp += 1;
            refillAt += HP_RECOVER_TIME;
        }
    }

    private int secondsToRefill(double now) {
        return (int) Math.floor(Math.max(0, refillAt - now));
    }

    private synchronized void record(String method, String arg) {
        calls.add(method + "(" + (arg == null ? "" : arg) + ")");
    }

    private void now(Runnable answer) {
        worker.schedule(0, answer);
    }

    private void later(Runnable answer) {
        worker.schedule(serverDelay, answer);
    }

    // The answer goes to the game that asked: with several games in the process, the newest
    // one is not necessarily it. While one game is all the host has served, the unaddressed send
    // reaches it as well, and an answer that comes after its finish waits for the next game
    // instead of being dropped as sent to a finished one. Without a game to name, likewise.
    private void send(long game, String method, String arg) {
        if (game != 0 && severalGames) {
            HostMessages.send(game, receiver, method, arg);
        } else {
            HostMessages.send(receiver, method, arg);
        }
    }

    // The game whose frame made the call on this thread, or 0: no frame runs here, or the
    // game started this VM itself and plays alone (it binds no SwishGame natives).
    private static long callingGame() {
        if (!hasCurrent) return 0;
        long game;
        try {
            game = SwishGame.current();
        } catch (UnsatisfiedLinkError | NoClassDefFoundError e) {
            hasCurrent = false;
            return 0;
        }
        synchronized (LOCK) {
            if (firstGame == 0) {
                firstGame = game;
            } else if (game != 0 && game != firstGame) {
                severalGames = true;
            }
        }
        return game;
    }

    private static volatile boolean hasCurrent = true;
    private static long firstGame;  // the first game that called; guarded by LOCK
    private static volatile boolean severalGames;

    // Decimal text as the game sends it; anything else counts as 0, as on the game's side.
    private static int parse(String text) {
        try {
            return text == null ? 0 : Integer.parseInt(text.trim());
        } catch (NumberFormatException e) {
            return 0;
        }
    }
}
