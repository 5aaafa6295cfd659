package app.quillfern.portal.sdk;

import swish.platform.HostMessages;

/**
 * A hostile host: it hands out its activity and announces HP so the game can throw, but has
 * none of the protocol's methods (one has the right name and the wrong argument).
 */
public class MainPageV4Activity {
    private static MainPageV4Activity running;

    public static synchronized MainPageV4Activity getmForOrvaneActitviy() {
        if (running == null) {
            running = new MainPageV4Activity();
            HostMessages.send("OrvaneFunctionCaller", "setMaxHp", "10");
            HostMessages.send("OrvaneFunctionCaller", "setRefillPeriod", "180");
            HostMessages.send("OrvaneFunctionCaller", "hpNumSync", "10");
            HostMessages.send("OrvaneFunctionCaller", "hpTimeSync", "-1");
        }
        return running;
    }

    public void addGamePlayHP(int wrongArgument) {}
}
