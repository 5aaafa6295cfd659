package app.quillfern.portal.sdk;

import swish.platform.HostMessages;

/**
 * A hostile host: it hands out its activity and announces HP so that the game throws, then
 * every protocol method throws. Its interstitial call first lets the game go on (gameResume),
 * as a host whose advert code fails after resuming; a call that throws without resuming would
 * leave the game waiting, as any unanswered interstitial does.
 */
public class MainPageV4Activity {
    private static MainPageV4Activity running;

    public static synchronized MainPageV4Activity getmForOrvaneActitviy() {
        if (running == null) {
            running = new MainPageV4Activity();
            HostMessages.send("OrvaneFunctionCaller", "setMaxHp", "10");
            HostMessages.send("OrvaneFunctionCaller", "hpNumSync", "10");
            HostMessages.send("OrvaneFunctionCaller", "hpTimeSync", "-1");
        }
        return running;
    }

    private static void fail(String method) {
        throw new IllegalStateException(method + " is broken");
    }

    public void showInterstitialAd() {
        HostMessages.send("OrvaneFunctionCaller", "gameResume", "");
        fail("showInterstitialAd");
    }
    public void sureShowInterstitialAd() { fail("sureShowInterstitialAd"); }
    public void earnGemFromReward(String num) { fail("earnGemFromReward"); }
    public void consumeGems(String num) { fail("consumeGems"); }
    public void addGamePlayHP() { fail("addGamePlayHP"); }
    public void spendHP(String num) { fail("spendHP"); }
    public void earnHP(String num) { fail("earnHP"); }
    public void showRewardedVideoWithType(String type) { throw new OutOfMemoryError("pretend"); }
    public void showLuckyRefillHPDialog() { fail("showLuckyRefillHPDialog"); }
    public void sendFirebaseLogEvent(String event) { throw new NullPointerException(); }
    public void sendDebugLogEvent(String text) { fail("sendDebugLogEvent"); }
    public void addGamePlay() { fail("addGamePlay"); }
    public void addGameRecord(String result) { fail("addGameRecord"); }
}
