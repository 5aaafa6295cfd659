package app.quillfern.portal.sdk;

import swish.platform.HostMessages;
import swish.platform.SwishGame;

/**
 * A hostile host that calls back into the game from inside the game's own call: the first
 * protocol call it gets once it knows the game (the driver puts the handle in {@link #game})
 * makes the SwishGame call named by the system property {@code hostile.reenter} ({@code frame},
 * {@code finish}, {@code runScript}, {@code pause}, {@code resume}, {@code surface}, {@code
 * send}, {@code pixels}) on the game, on the game's thread, while the game's frame runs. What
 * that call did is printed as one line, {@code reentrant CALL: returned} or {@code reentrant
 * CALL: caught CLASS: MESSAGE}. It announces full HP, so the game throws, and answers nothing
 * else.
 */
public class MainPageV4Activity {
    /** The game's handle, set by the driver once the game is created. */
    public static volatile long game;

    private static MainPageV4Activity running;
    private static boolean reentered;

    public static synchronized MainPageV4Activity getmForOrvaneActitviy() {
        reenter();
        if (running != null) return running;
        running = new MainPageV4Activity();
        String[][] fullHp = {{"setMaxHp", "10"}, {"hpNumSync", "10"}, {"hpTimeSync", "-1"}};
        for (String[] message : fullHp) HostMessages.send("OrvaneFunctionCaller", message[0], message[1]);
        return running;
    }

    private static synchronized void reenter() {
        if (reentered || game == 0) return;
        reentered = true;
        String call = System.getProperty("hostile.reenter", "finish");
        try {
            switch (call) {
                case "frame" -> SwishGame.frame(game, SwishGame.frameTime(game));
                case "finish" -> SwishGame.finish(game);
                case "runScript" -> SwishGame.runScript(game, "/nonexistent.jsonl", null);
                case "pause" -> SwishGame.pause(game);
                case "resume" -> SwishGame.resume(game);
                case "surface" -> SwishGame.surfaceChanged(game, 100, 200);
                case "send" -> HostMessages.send("OrvaneFunctionCaller", "setGems", "5");
                case "pixels" -> SwishGame.readPixels(game, new int[1]);
                default -> throw new IllegalArgumentException("no call " + call);
            }
            System.err.println("reentrant " + call + ": returned");
        } catch (RuntimeException e) {
            System.err.println("reentrant " + call + ": caught " + e.getClass().getName() + ": " + e.getMessage());
        }
    }

    public void showInterstitialAd() {
        reenter();
        HostMessages.send("OrvaneFunctionCaller", "gameResume", "");
    }
    public void sureShowInterstitialAd() { reenter(); }
    public void earnGemFromReward(String num) { reenter(); }
    public void consumeGems(String num) { reenter(); }
    public void addGamePlayHP() { reenter(); }
    public void spendHP(String num) { reenter(); }
    public void earnHP(String num) { reenter(); }
    public void showRewardedVideoWithType(String type) { reenter(); }
    public void showLuckyRefillHPDialog() { reenter(); }
    public void sendFirebaseLogEvent(String event) { reenter(); }
    public void sendDebugLogEvent(String text) { reenter(); }
    public void addGamePlay() { reenter(); }
    public void addGameRecord(String result) { reenter(); }
    public void switchIndividualPageFragment() { reenter(); }
}
