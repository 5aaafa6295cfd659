package app.quillfern.portal.sdk;

import java.awt.Dimension;
import java.awt.Graphics;
import java.awt.GraphicsEnvironment;
import java.awt.event.ComponentAdapter;
import java.awt.event.ComponentEvent;
import java.awt.event.MouseAdapter;
import java.awt.event.MouseEvent;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicReference;
import javax.imageio.ImageIO;
import javax.swing.JFrame;
import javax.swing.JPanel;
import javax.swing.SwingUtilities;
import swish.platform.SwishGame;

/**
 * The reference host app as a desktop program that plays the game: it loads the game's shared
 * library, shows the game's picture in a Swing window and sends the mouse to it as a finger,
 * while {@link MainPageV4Activity} (on the class path under its own name) answers the game's
 * host calls, as an Android host app embeds the game in one of its views.
 *
 * <pre>
 * java -cp CLASSES app.quillfern.portal.sdk.DesktopHost --library PATH [--size WxH] [--window]
 *      [--seconds S] [--save-frame FILE.png] [-- GAME OPTIONS]
 * </pre>
 *
 * <p>One thread, the game thread, creates the game and drives every frame at the game's target
 * rate ({@link SwishGame#frameTime}), passing each frame the time that really went by; after
 * each frame it reads the picture ({@link SwishGame#readPixels}) for the view to paint. The view
 * sends touches from Swing's event thread, and asks the game thread to tell the game its new
 * size when the window is resized. Minimizing the window puts the game in the background until
 * it is restored. With {@code --window} the game opens its own window instead and takes the
 * mouse there itself. {@code --seconds} ends the run after that much game time and {@code
 * --save-frame} writes the last picture as PNG at the end. Exits 0 after a clean finish, 1 when
 * the game failed, 2 on a bad command line or without a display.
 */
public final class DesktopHost {
    private final long game;
    private final AtomicReference<Dimension> resized = new AtomicReference<>();
    private final AtomicBoolean closing = new AtomicBoolean();
    private final AtomicBoolean background = new AtomicBoolean();
    private final AtomicBoolean finished = new AtomicBoolean();
    private final View view = new View();

    private DesktopHost(long game) {
        this.game = game;
    }

    public static void main(String[] args) throws Exception {
        String library = null;
        String saveFrame = null;
        boolean ownWindow = false;
        double seconds = Double.POSITIVE_INFINITY;
        int width = 540;
        int height = 960;
        List<String> options = new ArrayList<>();
        for (int i = 0; i < args.length; i++) {
            String arg = args[i];
            if (arg.equals("--")) {
                options.addAll(Arrays.asList(args).subList(i + 1, args.length));
                break;
            }
            if (arg.equals("--window")) {
                ownWindow = true;
                continue;
            }
            if (i + 1 >= args.length) usage("missing value for " + arg);
            String value = args[++i];
            switch (arg) {
                case "--library" -> library = value;
                case "--save-frame" -> saveFrame = value;
                case "--seconds" -> seconds = parsePositive(arg, value);
                case "--size" -> {
                    String[] parts = value.split("x");
                    if (parts.length != 2) usage("--size takes WIDTHxHEIGHT, not " + value);
                    width = (int) parsePositive(arg, parts[0]);
                    height = (int) parsePositive(arg, parts[1]);
                }
                default -> usage("unknown option " + arg);
            }
        }
        if (library == null) usage("--library PATH is required");
        if (!ownWindow && GraphicsEnvironment.isHeadless()) {
            System.err.println("swish host: no display to show the game on (run it on a desktop, or under"
                    + " xvfb-run)");
            System.exit(2);
        }
        System.load(library);
        String[] gameOptions = options.toArray(new String[0]);
        int status = ownWindow
                ? playInOwnWindow(gameOptions, width, height, seconds)
                : playInView(gameOptions, width, height, seconds, saveFrame);
        System.exit(status);
    }

    // The game's own SDL window; this thread drives it.
    private static int playInOwnWindow(String[] options, int width, int height, double seconds) {
        long game;
        try {
            game = SwishGame.createWithWindow(options, width, height);
        } catch (IllegalArgumentException e) {
            System.err.println("swish host: " + e.getMessage());
            return 2;
        }
        Pacer pacer = new Pacer(SwishGame.frameTime(game));
        double played = 0;
        while (!SwishGame.closeRequested(game) && played < seconds) {
            played += pacer.next(game);
        }
        SwishGame.finish(game);
        return 0;
    }

    // The game drawn offscreen and shown in a Swing view; the game thread is this one.
    private static int playInView(String[] options, int width, int height, double seconds, String saveFrame)
            throws Exception {
        long game;
        try {
            game = SwishGame.createOffscreen(options, width, height);
        } catch (IllegalArgumentException e) {
            System.err.println("swish host: " + e.getMessage());
            return 2;
        }
        DesktopHost host = new DesktopHost(game);
        SwingUtilities.invokeAndWait(() -> host.openWindow(width, height));
        Pacer pacer = new Pacer(SwishGame.frameTime(game));
        int[] size = SwishGame.pictureSize(game);
        int[] pixels = new int[size[0] * size[1]];
        double played = 0;
        boolean paused = false;
        while (!host.closing.get() && played < seconds) {
            Dimension newSize = host.resized.getAndSet(null);
            if (newSize != null) SwishGame.surfaceChanged(game, newSize.width, newSize.height);
            // Minimized is Android's background: the game saves and stops until restored, and the
            // time away is not played (the lives clock still catches it up).
            boolean background = host.background.get();
            if (background != paused) {
                if (background) SwishGame.pause(game);
                else SwishGame.resume(game);
                paused = background;
            }
            if (paused) {
                Thread.sleep(50);  // a host in the background draws nothing
                continue;
            }
            played += pacer.next(game);
            size = SwishGame.pictureSize(game);
            if (pixels.length != size[0] * size[1]) pixels = new int[size[0] * size[1]];
            if (SwishGame.readPixels(game, pixels)) host.view.show(pixels, size[0], size[1]);
        }
        boolean saved = saveFrame == null || host.view.save(saveFrame);
        host.finished.set(true);  // before finish: a touch after it would be refused
        SwishGame.finish(game);
        SwingUtilities.invokeLater(() -> host.view.frame.dispose());
        return saved ? 0 : 1;
    }

    private void openWindow(int width, int height) {
        JFrame frame = new JFrame("swish");
        view.frame = frame;
        view.setPreferredSize(new Dimension(width, height));
        MouseAdapter finger = new MouseAdapter() {
            @Override
            public void mousePressed(MouseEvent e) {
                if (SwingUtilities.isLeftMouseButton(e)) touch(SwishGame.TOUCH_BEGAN, e);
            }

            @Override
            public void mouseDragged(MouseEvent e) {
                if (SwingUtilities.isLeftMouseButton(e)) touch(SwishGame.TOUCH_MOVED, e);
            }

            @Override
            public void mouseReleased(MouseEvent e) {
                if (SwingUtilities.isLeftMouseButton(e)) touch(SwishGame.TOUCH_ENDED, e);
            }
        };
        view.addMouseListener(finger);
        view.addMouseMotionListener(finger);
        view.addComponentListener(new ComponentAdapter() {
            @Override
            public void componentResized(ComponentEvent e) {
                if (view.getWidth() > 0 && view.getHeight() > 0)
                    resized.set(new Dimension(view.getWidth(), view.getHeight()));
            }
        });
        frame.addWindowListener(new WindowAdapter() {
            @Override
            public void windowOpened(WindowEvent e) {
                tellWhereTheViewIs();
            }

            @Override
            public void windowClosing(WindowEvent e) {
                closing.set(true);
            }

            @Override
            public void windowIconified(WindowEvent e) {
                background.set(true);
            }

            @Override
            public void windowDeiconified(WindowEvent e) {
                background.set(false);
            }
        });
        // The window is left where the window manager puts it (without one, at the screen's
        // origin): placing it from here races the window's own opening, and Swing could then
        // report a place where the view is not. A window manager may still move it after it
        // opened, so the view's place is told again on every move.
        frame.addComponentListener(new ComponentAdapter() {
            @Override
            public void componentMoved(ComponentEvent e) {
                if (view.isShowing()) tellWhereTheViewIs();
            }
        });
        frame.setDefaultCloseOperation(JFrame.DO_NOTHING_ON_CLOSE);
        frame.add(view);
        frame.pack();
        frame.setVisible(true);
    }

    // Swing's event thread. A program driving the view from outside (a test's robot) takes the
    // last of these lines.
    private void tellWhereTheViewIs() {
        java.awt.Point at = view.getLocationOnScreen();
        System.err.println("swish host: the game's view is at (" + at.x + ", " + at.y + ") on screen, "
                + view.getWidth() + " x " + view.getHeight());
    }

    // Swing's event thread: the view's pixels are the game's surface pixels once the game has
    // the view's size; until then the picture is scaled to the view.
    private void touch(int phase, MouseEvent e) {
        if (finished.get()) return;
        float x = e.getX();
        float y = e.getY();
        int[] shown = view.shownSize();
        if (shown[0] > 0 && view.getWidth() > 0) {
            x = x * shown[0] / view.getWidth();
            y = y * shown[1] / view.getHeight();
        }
        try {
            SwishGame.touch(game, 0, phase, x, y);
        } catch (IllegalStateException finishedMeanwhile) {
            // the game finished between the check and the call: nothing to touch
        }
    }

    private static double parsePositive(String option, String text) {
        try {
            double value = Double.parseDouble(text);
            if (value > 0) return value;
        } catch (NumberFormatException e) {
            // reported below
        }
        usage(option + " takes a number > 0, not " + text);
        return 0;
    }

    private static void usage(String why) {
        System.err.println("swish host: " + why);
        System.err.println("usage: DesktopHost --library PATH [--size WxH] [--window] [--seconds S]"
                + " [--save-frame FILE.png] [-- GAME OPTIONS]");
        System.exit(2);
    }

    /** Keeps frames at the game's rate and gives each the time that really went by. */
    private static final class Pacer {
        private final long frameNanos;
        private long last = -1;

        Pacer(float frameSeconds) {
            frameNanos = (long) (frameSeconds * 1e9);
        }

        // Runs one frame and returns its seconds.
        double next(long game) {
            long now = System.nanoTime();
            float dt = last < 0 ? frameNanos / 1e9f : (now - last) / 1e9f;
            last = now;
            SwishGame.frame(game, dt);
            long wait = now + frameNanos - System.nanoTime();
            if (wait > 0) {
                try {
                    Thread.sleep(wait / 1_000_000, (int) (wait % 1_000_000));
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                }
            }
            return dt;
        }
    }

    /** Paints the latest picture the game thread handed over. */
    private static final class View extends JPanel {
        private static final long serialVersionUID = 1L;
        private transient JFrame frame;
        private transient BufferedImage image;
        private transient int[] latest;
        private int latestWidth;
        private int latestHeight;

        // Game thread: a copy, so the game thread may read the next frame meanwhile.
        void show(int[] pixels, int width, int height) {
            synchronized (this) {
                if (latest == null || latest.length != pixels.length) latest = new int[pixels.length];
                System.arraycopy(pixels, 0, latest, 0, pixels.length);
                latestWidth = width;
                latestHeight = height;
            }
            repaint();
        }

        synchronized int[] shownSize() {
            return new int[] {latestWidth, latestHeight};
        }

        @Override
        protected void paintComponent(Graphics g) {
            super.paintComponent(g);
            synchronized (this) {
                if (latest == null) return;
                if (image == null || image.getWidth() != latestWidth || image.getHeight() != latestHeight)
                    image = new BufferedImage(latestWidth, latestHeight, BufferedImage.TYPE_INT_RGB);
                image.setRGB(0, 0, latestWidth, latestHeight, latest, 0, latestWidth);
            }
            g.drawImage(image, 0, 0, getWidth(), getHeight(), null);
        }

        boolean save(String file) throws IOException {
            BufferedImage out;
            synchronized (this) {
                if (latest == null) {
                    System.err.println("swish host: no picture to save");
                    return false;
                }
                out = new BufferedImage(latestWidth, latestHeight, BufferedImage.TYPE_INT_RGB);
                out.setRGB(0, 0, latestWidth, latestHeight, latest, 0, latestWidth);
            }
            return ImageIO.write(out, "png", new File(file));
        }
    }
}
