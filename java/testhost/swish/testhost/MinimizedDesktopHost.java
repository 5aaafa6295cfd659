package swish.testhost;

import app.quillfern.portal.sdk.DesktopHost;
import java.awt.EventQueue;
import java.awt.Frame;
import java.awt.event.WindowEvent;

/**
 * The desktop host's window minimized for a while, for the desktop host's test: runs {@link
 * DesktopHost} with the arguments given and, once its window shows, tells it that the window was
 * iconified, then after HIDDEN_MS that it was restored. The events go to the window's listeners
 * as a window manager's would (a virtual X server without a window manager iconifies nothing);
 * "minimized" and "restored" on stderr when sent. The host ends the process itself.
 *
 * <pre>
 * java -cp CLASSES:TESTHOST swish.testhost.MinimizedDesktopHost HIDDEN_MS DESKTOPHOST ARGS...
 * </pre>
 */
public final class MinimizedDesktopHost {
    private MinimizedDesktopHost() {}

    public static void main(String[] args) throws Exception {
        long hiddenMs = Long.parseLong(args[0]);
        String[] hostArgs = java.util.Arrays.copyOfRange(args, 1, args.length);
        Thread host = new Thread(() -> {
            try {
                DesktopHost.main(hostArgs);
            } catch (Exception e) {
                e.printStackTrace();
                System.exit(3);
            }
        }, "desktop-host");
        host.start();
        Frame window = null;
        for (long until = System.nanoTime() + 60_000_000_000L; window == null && System.nanoTime() < until; ) {
            for (Frame f : Frame.getFrames())
                if (f.isShowing()) window = f;
            if (window == null) Thread.sleep(20);
        }
        if (window == null) {
            System.err.println("the desktop host's window did not show within a minute");
            System.exit(4);
        }
        Thread.sleep(300);  // a few frames first
        send(window, WindowEvent.WINDOW_ICONIFIED);
        System.err.println("minimized");
        Thread.sleep(hiddenMs);
        send(window, WindowEvent.WINDOW_DEICONIFIED);
        System.err.println("restored");
        host.join();
    }

    private static void send(Frame window, int id) throws Exception {
        EventQueue.invokeAndWait(() -> window.dispatchEvent(new WindowEvent(window, id)));
    }
}
