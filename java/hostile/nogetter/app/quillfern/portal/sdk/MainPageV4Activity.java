package app.quillfern.portal.sdk;

/** A hostile host: the activity class exists but offers no static getter. */
public class MainPageV4Activity {
    public void showInterstitialAd() {}
    public void addGamePlayHP() {}
}
