package app.quillfern.portal.sdk;

import swish.platform.HostMessages;

/**
 * A host that speaks only when spoken to, for embedding tests that send the host's state
 * themselves: it announces nothing, lets the game go on after an interstitial (gameResume, sent
 * inside the call) and ignores every other call. Plays cost no HP.
 */
public class MainPageV4Activity {
    private static final MainPageV4Activity RUNNING = new MainPageV4Activity();

    public static MainPageV4Activity getmForOrvaneActitviy() {
        return RUNNING;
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
