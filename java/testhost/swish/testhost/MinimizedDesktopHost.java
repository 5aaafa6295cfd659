package swish.testhost;

import java.awt.EventQueue;
import java.awt.Frame;
import java.awt.event.WindowEvent;

/**
 * The desktop host's window minimized for a while, for the desktop host's test: runs {@link
 * app.quillfern.portal.sdk.DesktopHost} with the arguments given and, once its window shows, tells it that the window was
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
        Thread[] host = new Thread[1];
        Frame window = ShownDesktopHost.start(hostArgs, host);
        Thread.sleep(300);  // a few frames first
        send(window, WindowEvent.WINDOW_ICONIFIED);
        System.err.println("minimized");
        Thread.sleep(hiddenMs);
        send(window, WindowEvent.WINDOW_DEICONIFIED);
        System.err.println("restored");
        host[0].join();
    }

    private static void send(Frame window, int id) throws Exception {
        EventQueue.invokeAndWait(() -> window.dispatchEvent(new WindowEvent(window, id)));
    }
}
