package app.quillfern.portal.sdk;

import java.awt.Canvas;
import java.awt.Color;
import java.awt.Component;
import java.awt.Dimension;
import java.awt.Graphics;
import java.awt.GraphicsEnvironment;
import java.awt.Toolkit;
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
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicReference;
import javax.imageio.ImageIO;
import javax.swing.JFrame;
import javax.swing.JPanel;
import javax.swing.SwingUtilities;
import swish.platform.SwishGame;

/**
 * The reference host app as a desktop program that plays the game: it loads the game's shared
 * library, shows the game's picture in a window of its own and sends the mouse to it as a finger,
 * while {@link MainPageV4Activity} (on the class path under its own name) answers the game's
 * host calls, as an Android host app embeds the game in one of its views.
 *
 * <pre>
 * java -cp CLASSES app.quillfern.portal.sdk.DesktopHost --library PATH [--size WxH]
 *      [--picture view|readback|drawonly] [--window] [--seconds S] [--save-frame FILE.png]
 *      [--stats] [-- GAME OPTIONS]
 * </pre>
 *
 * <p>One thread, the game thread, creates the game and drives every frame at the game's target
 * rate ({@link SwishGame#frameTime}), passing each frame the time that really went by. The
 * picture: by default ({@code view}) the game draws straight into the window's AWT {@code
 * Canvas} ({@link SwishGame#createInView}), as it draws into an Android SurfaceView; the game is
 * finished before the Canvas goes ({@code removeNotify}, Android's {@code surfaceDestroyed}).
 * {@code readback} draws offscreen and copies each frame ({@link SwishGame#readPixels}) into a
 * Swing view that paints it; {@code drawonly} draws offscreen and shows nothing (the floor of the
 * frame-time measure). The view sends touches from AWT's event thread, and asks the game thread
 * to tell the game its new size when the window is resized. Minimizing the window puts the game
 * in the background until it is restored. With {@code --window} the game opens its own SDL
 * window instead and takes the mouse there itself. {@code --seconds} ends the run after that much
 * game time, {@code --save-frame} writes the last picture as PNG at the end, and {@code --stats}
 * prints the frames' cost on one line at the end: the game thread's time per frame (the frame and
 * getting its picture to the view), the event thread's painting time per frame, and the process's
 * CPU time per frame. Exits 0 after a clean finish, 1 when the game failed, 2 on a bad command
 * line or without a display.
 */
public final class DesktopHost {
    private volatile long game;
    private final AtomicReference<Dimension> resized = new AtomicReference<>();
    private final AtomicBoolean closing = new AtomicBoolean();
    private final AtomicBoolean background = new AtomicBoolean();
    private final AtomicBoolean finished = new AtomicBoolean();
    private final CountDownLatch gameDone = new CountDownLatch(1);
    private final View view = new View();
    private final GameCanvas canvas = new GameCanvas(this);
    private final FrameStats stats = new FrameStats();
    private JFrame frame;

    private DesktopHost() {}

    public static void main(String[] args) throws Exception {
        String library = null;
        String saveFrame = null;
        String picture = "view";
        boolean ownWindow = false;
        boolean printStats = false;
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
            if (arg.equals("--stats")) {
                printStats = true;
                continue;
            }
            if (i + 1 >= args.length) usage("missing value for " + arg);
            String value = args[++i];
            switch (arg) {
                case "--library" -> library = value;
                case "--save-frame" -> saveFrame = value;
                case "--seconds" -> seconds = parsePositive(arg, value);
                case "--picture" -> {
                    if (!List.of("view", "readback", "drawonly").contains(value))
                        usage("--picture takes view, readback or drawonly, not " + value);
                    picture = value;
                }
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
                : new DesktopHost().play(gameOptions, picture, width, height, seconds, saveFrame, printStats);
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

    // The game drawn into this host's window (its Canvas, or offscreen and copied to a Swing
    // view); the game thread is this one.
    private int play(String[] options, String picture, int width, int height, double seconds, String saveFrame,
                     boolean printStats) throws Exception {
        boolean inView = picture.equals("view");
        if (inView) {
            // AWT would clear the Canvas before each paint, over the game's picture.
            System.setProperty("sun.awt.noerasebackground", "true");
        }
        SwingUtilities.invokeAndWait(() -> openWindow(inView ? canvas : view, width, height));
        try {
            // The Canvas is displayable once its window is shown: it has its X window then.
            game = inView ? SwishGame.createInView(options, canvas) : SwishGame.createOffscreen(options, width, height);
        } catch (IllegalArgumentException e) {
            System.err.println("swish host: " + e.getMessage());
            gameDone.countDown();
            SwingUtilities.invokeLater(() -> frame.dispose());
            return 2;
        }
        Pacer pacer = new Pacer(SwishGame.frameTime(game));
        int[] size = SwishGame.pictureSize(game);
        int[] pixels = new int[size[0] * size[1]];
        boolean readBack = picture.equals("readback");
        double played = 0;
        boolean paused = false;
        stats.start();
        while (!closing.get() && played < seconds) {
            Dimension newSize = resized.getAndSet(null);
            if (newSize != null) SwishGame.surfaceChanged(game, newSize.width, newSize.height);
            // Minimized is Android's background: the game saves and stops until restored, and the
            // time away is not played (the lives clock still catches it up).
            boolean away = background.get();
            if (away != paused) {
                if (away) SwishGame.pause(game);
                else SwishGame.resume(game);
                paused = away;
            }
            if (paused) {
                Thread.sleep(50);  // a host in the background draws nothing
                continue;
            }
            long begun = System.nanoTime();
            played += pacer.frame(game);
            if (readBack) {
                size = SwishGame.pictureSize(game);
                if (pixels.length != size[0] * size[1]) pixels = new int[size[0] * size[1]];
                if (SwishGame.readPixels(game, pixels)) view.show(pixels, size[0], size[1]);
            }
            stats.gameThread(System.nanoTime() - begun);
            pacer.rest();
        }
        boolean saved = saveFrame == null || savePicture(saveFrame, readBack, pixels);
        if (printStats) System.err.println(stats.line(picture, SwishGame.pictureSize(game), view.paintNanos()));
        finishGame();
        SwingUtilities.invokeLater(() -> frame.dispose());
        return saved ? 0 : 1;
    }

    // Game thread, once: the view may go only after this.
    private void finishGame() {
        finished.set(true);  // before finish: a touch after it would be refused
        SwishGame.finish(game);
        gameDone.countDown();
    }

    // The last picture: the view's copy when it has one, else read from the game now.
    private boolean savePicture(String file, boolean readBack, int[] pixels) throws IOException {
        if (readBack) return view.save(file);
        int[] size = SwishGame.pictureSize(game);
        int[] argb = new int[size[0] * size[1]];
        if (!SwishGame.readPixels(game, argb)) {
            System.err.println("swish host: no picture to save");
            return false;
        }
        BufferedImage out = new BufferedImage(size[0], size[1], BufferedImage.TYPE_INT_RGB);
        out.setRGB(0, 0, size[0], size[1], argb, 0, size[0]);
        return ImageIO.write(out, "png", new File(file));
    }

    // AWT's event thread, in the Canvas's removeNotify: the window goes, so the game must stop
    // drawing into it first (as Android's surfaceDestroyed waits for the game thread).
    void viewGoing() {
        closing.set(true);
        try {
            if (!gameDone.await(10, TimeUnit.SECONDS))
                System.err.println("swish host: the game thread did not stop within 10 s of the view going");
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    // `shown` is the component the picture shows in: the Canvas or the Swing view.
    private void openWindow(Component shown, int width, int height) {
        JFrame frame = new JFrame("swish");
        this.frame = frame;
        shown.setPreferredSize(new Dimension(width, height));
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
        shown.addMouseListener(finger);
        shown.addMouseMotionListener(finger);
        shown.addComponentListener(new ComponentAdapter() {
            @Override
            public void componentResized(ComponentEvent e) {
                if (shown.getWidth() > 0 && shown.getHeight() > 0)
                    resized.set(new Dimension(shown.getWidth(), shown.getHeight()));
            }
        });
        frame.addWindowListener(new WindowAdapter() {
            @Override
            public void windowOpened(WindowEvent e) {
                tellWhereTheViewIs(shown);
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
                if (shown.isShowing()) tellWhereTheViewIs(shown);
            }
        });
        frame.setDefaultCloseOperation(JFrame.DO_NOTHING_ON_CLOSE);
        frame.add(shown);
        frame.pack();
        frame.setVisible(true);
    }

    // Swing's event thread. A program driving the view from outside (a test's robot) takes the
    // last of these lines.
    private static void tellWhereTheViewIs(Component shown) {
        java.awt.Point at = shown.getLocationOnScreen();
        System.err.println("swish host: the game's view is at (" + at.x + ", " + at.y + ") on screen, "
                + shown.getWidth() + " x " + shown.getHeight());
    }

    // Swing's event thread: the view's pixels are the game's surface pixels once the game has
    // the view's size; until then the picture is scaled to the view.
    private void touch(int phase, MouseEvent e) {
        if (finished.get()) return;
        float x = e.getX();
        float y = e.getY();
        int[] shown = view.shownSize();
        if (e.getComponent() == view && shown[0] > 0 && view.getWidth() > 0) {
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
            double dt = frame(game);
            rest();
            return dt;
        }

        // Runs one frame and returns its seconds; rest() then waits out the frame's time.
        double frame(long game) {
            long now = System.nanoTime();
            float dt = last < 0 ? frameNanos / 1e9f : (now - last) / 1e9f;
            last = now;
            SwishGame.frame(game, dt);
            return dt;
        }

        void rest() {
            long wait = last + frameNanos - System.nanoTime();
            if (wait > 0) {
                try {
                    Thread.sleep(wait / 1_000_000, (int) (wait % 1_000_000));
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                }
            }
        }
    }

    /** Paints the latest picture the game thread handed over. */
    private static final class View extends JPanel {
        private static final long serialVersionUID = 1L;
        private transient BufferedImage image;
        private final java.util.concurrent.atomic.AtomicLong paintNanos = new java.util.concurrent.atomic.AtomicLong();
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
            long begun = System.nanoTime();
            super.paintComponent(g);
            synchronized (this) {
                if (latest == null) return;
                if (image == null || image.getWidth() != latestWidth || image.getHeight() != latestHeight)
                    image = new BufferedImage(latestWidth, latestHeight, BufferedImage.TYPE_INT_RGB);
                image.setRGB(0, 0, latestWidth, latestHeight, latest, 0, latestWidth);
            }
            g.drawImage(image, 0, 0, getWidth(), getHeight(), null);
            Toolkit.getDefaultToolkit().sync();  // counted until the X server has the picture
            paintNanos.addAndGet(System.nanoTime() - begun);
        }

        long paintNanos() {
            return paintNanos.get();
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

    /** The Canvas the game draws into: AWT paints nothing on it, and it goes only after the game. */
    private static final class GameCanvas extends Canvas {
        private static final long serialVersionUID = 1L;
        private final transient DesktopHost host;

        GameCanvas(DesktopHost host) {
            this.host = host;
            setIgnoreRepaint(true);
            setBackground(Color.BLACK);
        }

        @Override
        public void paint(Graphics g) {
            // the game's frames are the picture
        }

        @Override
        public void update(Graphics g) {
            // no clearing either
        }

        @Override
        public void removeNotify() {
            host.viewGoing();
            super.removeNotify();
        }
    }

    /** The frames' cost, for --stats: the game thread's time per frame and the process's CPU. */
    private static final class FrameStats {
        private final List<Long> frames = new ArrayList<>();
        private long cpuAtStart;
        private long started;

        void start() {
            cpuAtStart = processCpuNanos();
            started = System.nanoTime();
        }

        void gameThread(long nanos) {
            frames.add(nanos);
        }

        String line(String picture, int[] size, long paintNanos) {
            int n = Math.max(1, frames.size());
            List<Long> sorted = new ArrayList<>(frames);
            java.util.Collections.sort(sorted);
            double mean = frames.stream().mapToLong(Long::longValue).sum() / 1e6 / n;
            double p95 = sorted.isEmpty() ? 0 : sorted.get(Math.min(sorted.size() - 1, (int) (sorted.size() * 0.95))) / 1e6;
            double cpu = (processCpuNanos() - cpuAtStart) / 1e6 / n;
            double wall = (System.nanoTime() - started) / 1e9;
            return String.format(java.util.Locale.ROOT,
                    "swish host: stats %s %dx%d: %d frames in %.1f s; game thread %.2f ms per frame (95%%: %.2f ms);"
                            + " painting %.2f ms per frame; process CPU %.2f ms per frame",
                    picture, size[0], size[1], frames.size(), wall, mean, p95, paintNanos / 1e6 / n, cpu);
        }

        private static long processCpuNanos() {
            java.lang.management.OperatingSystemMXBean os = java.lang.management.ManagementFactory.getOperatingSystemMXBean();
            return os instanceof com.sun.management.OperatingSystemMXBean sun ? sun.getProcessCpuTime() : 0;
        }
    }
}
