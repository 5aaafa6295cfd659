package app.quillfern.portal.sdk;

import swish.platform.HostMessages;

/**
 * A host on its own real clock, without the lockstep hooks: half a second after the game
 * acquires it, a thread of its own announces the HP state (as a host app whose server answers
 * late). It has none of the protocol's methods: the pacing test needs only its clock.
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
}
