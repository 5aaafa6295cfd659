package swish.testhost;

import java.awt.Canvas;
import java.awt.Component;
import java.awt.Container;
import java.awt.Dimension;
import java.awt.EventQueue;
import java.awt.Frame;

/**
 * Runs {@link app.quillfern.portal.sdk.DesktopHost} with the arguments given and, once its window shows, does to the
 * window what a user or a window manager does while the game draws into its Canvas: after
 * RESIZE_MS the Canvas is laid out at W x H, and after GONE_MS more the window is disposed at
 * once (its Canvas goes while the game thread still draws: the host must finish the game first).
 *
 * <pre>
 * java -cp CLASSES:TESTHOST swish.testhost.ReshapedDesktopHost RESIZE_MS W H GONE_MS DESKTOPHOST ARGS...
 * </pre>
 */
public final class ReshapedDesktopHost {
    private ReshapedDesktopHost() {}

    public static void main(String[] args) throws Exception {
        long resizeMs = Long.parseLong(args[0]);
        int width = Integer.parseInt(args[1]);
        int height = Integer.parseInt(args[2]);
        long goneMs = Long.parseLong(args[3]);
        String[] hostArgs = java.util.Arrays.copyOfRange(args, 4, args.length);
        Thread[] host = new Thread[1];
        Frame shown = ShownDesktopHost.start(hostArgs, host);
        Thread.sleep(resizeMs);
        EventQueue.invokeAndWait(() -> {
            Canvas canvas = find(shown);
            if (canvas == null) {
                System.err.println("the desktop host's window has no Canvas");
                System.exit(5);
            }
            canvas.setPreferredSize(new Dimension(width, height));
            shown.pack();
        });
        System.err.println("resized");
        Thread.sleep(goneMs);
        EventQueue.invokeAndWait(shown::dispose);
        System.err.println("disposed");
        host[0].join();
    }

    private static Canvas find(Container container) {
        for (Component c : container.getComponents()) {
            if (c instanceof Canvas canvas) return canvas;
            if (c instanceof Container inner) {
                Canvas found = find(inner);
                if (found != null) return found;
            }
        }
        return null;
    }
}
