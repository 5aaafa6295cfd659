package app.quillfern.portal.sdk;

/** A hostile host: asking for the running activity throws. */
public class MainPageV4Activity {
    public static MainPageV4Activity getmForOrvaneActitviy() {
        throw new IllegalStateException("the activity is not running");
    }

    public void addGamePlayHP() {}
}
