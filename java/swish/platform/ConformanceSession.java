package swish.platform;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.TimeoutException;

/**
 * The host conformance check's session: the game embedded as an Android view embeds it, with
 * the host app under test answering its calls. Two games, one after the other, each drawn
 * offscreen into a {@value #WIDTH} x {@value #HEIGHT} surface and driven frame by frame on this
 * thread, with touches sent from a thread of their own (the view's UI thread; each is sent
 * before the next frame, so a run is the same every time):
 *
 * <ol>
 *   <li>the first game: a throw; a finger on the ball when the app goes to the background, with
 *       a move that waited for a frame and one sent while paused (none of them throws); the view
 *       turned to landscape and a throw there, and back; 200 s of play, longer than the
 *       reference host's 180 s refill period, and a throw after it; finish;
 *   <li>the second game in the same process, with the same preference file (the app's storage):
 *       a throw; finish.
 * </ol>
 *
 * Each game's trace goes to {@code game1.jsonl} and {@code game2.jsonl} in the check's folder,
 * its preferences to {@code prefs.json} there (made afresh). Without {@code --device-time} among
 * the game options the device clock starts at {@value #DEVICE_TIME}, and moves with the frames'
 * time, so a run does not wait 200 s of wall clock. Along the way it checks what the embedding
 * promises the host: no picture to read between a new surface size and the next frame.
 */
final class ConformanceSession {
    static final int WIDTH = 270;
    static final int HEIGHT = 480;
    static final String DEVICE_TIME = "2026-12-23T10:00:00";
    // Where the court shows the ball at the start of a throw, as shares of the view's size.
    private static final float BALL_X = 0.5f;
    private static final float BALL_Y = 0.8f;
    private static final float IDLE_FRAME = 1f;
    private static final float SWIPE = 200f;

    private final Path dir;
    private final List<String> options;
    private final boolean lockstep;
    private final ExecutorService ui = Executors.newSingleThreadExecutor(action -> {
        Thread thread = new Thread(action, "ui");
        thread.setDaemon(true);
        return thread;
    });
    private long game;
    private int width = WIDTH;
    private int height = HEIGHT;
    private int faults;

    ConformanceSession(Path dir, List<String> gameOptions, boolean lockstep) {
        this.dir = dir;
        this.options = new ArrayList<>(gameOptions);
        if (!gameOptions.contains("--device-time")) this.options.addAll(List.of("--device-time", DEVICE_TIME));
        this.lockstep = lockstep;
    }

    /** 0 when every step ran as the embedding promises; 1 otherwise. */
    int run() throws IOException, InterruptedException, TimeoutException {
        Files.createDirectories(dir);
        Files.deleteIfExists(dir.resolve("prefs.json"));
        try {
            game = create("game1");
            frames(45);
            swipe();
            play(4);

            // The app goes to the background with a finger on the ball.
            touch(SwishGame.TOUCH_BEGAN, ballX(), ballY());
            frames(1);
            touch(SwishGame.TOUCH_MOVED, ballX(), ballY() - 10);
            frames(1);
            touch(SwishGame.TOUCH_MOVED, ballX(), ballY() - SWIPE);
            SwishGame.pause(game);
            touch(SwishGame.TOUCH_MOVED, ballX(), ballY() - SWIPE - 10);
            SwishGame.resume(game);
            touch(SwishGame.TOUCH_MOVED, ballX(), ballY() - SWIPE - 20);
            frames(1);
            touch(SwishGame.TOUCH_ENDED, ballX(), ballY() - SWIPE - 20);
            play(2);

            resize(HEIGHT, WIDTH);
            play(1);
            swipe();
            play(4);
            resize(WIDTH, HEIGHT);
            play(1);

            idle(200);
            swipe();
            play(4);
            SwishGame.finish(game);

            game = create("game2");
            frames(45);
            swipe();
            play(4);
            SwishGame.finish(game);
        } finally {
            ui.shutdown();
        }
        return faults == 0 ? 0 : 1;
    }

    private long create(String name) {
        List<String> all = new ArrayList<>(options);
        all.addAll(List.of("--prefs", dir.resolve("prefs.json").toString(), "--trace",
                dir.resolve(name + ".jsonl").toString()));
        width = WIDTH;
        height = HEIGHT;
        return SwishGame.createOffscreen(all.toArray(new String[0]), width, height);
    }

    private float ballX() {
        return width * BALL_X;
    }

    private float ballY() {
        return height * BALL_Y;
    }

    private void frame(float seconds) {
        SwishGame.frame(game, seconds);
        if (lockstep) Lockstep.afterFrame(seconds);
    }

    private void frames(int n) {
        float dt = SwishGame.frameTime(game);
        for (int k = 0; k < n; k++) frame(dt);
    }

    private void play(double seconds) {
        frames((int) Math.round(seconds / SwishGame.frameTime(game)));
    }

    // Frames of a second, as a stalled host gives them: the game counts at most a quarter of a
    // second of each, the device clock all of it.
    private void idle(double seconds) {
        for (double done = 0; done < seconds; done += IDLE_FRAME) frame(IDLE_FRAME);
    }

    // An upward swipe across the ball over six moves, long enough for a throw (the court asks
    // for more than 175 pixels) on the smallest side of the view.
    private void swipe() throws InterruptedException, TimeoutException {
        float x = ballX();
        float y = ballY();
        float length = SWIPE;
        touch(SwishGame.TOUCH_BEGAN, x, y);
        frames(1);
        for (int k = 1; k <= 6; k++) {
            touch(SwishGame.TOUCH_MOVED, x, y - length * k / 6);
            frames(1);
        }
        touch(SwishGame.TOUCH_ENDED, x, y - length);
        frames(1);
    }

    private void resize(int newWidth, int newHeight) {
        width = newWidth;
        height = newHeight;
        SwishGame.surfaceChanged(game, width, height);
        int[] argb = new int[width * height];
        if (SwishGame.readPixels(game, argb)) fault("readPixels gave a picture before a frame of the new size");
        frames(1);
        if (!SwishGame.readPixels(game, argb)) fault("readPixels gave no picture after a frame of the new size");
    }

    // From the UI thread; waited for, so the next frame has it.
    private void touch(int phase, float x, float y) throws InterruptedException, TimeoutException {
        final long g = game;
        try {
            ui.submit(() -> SwishGame.touch(g, 0, phase, x, y)).get(10, TimeUnit.SECONDS);
        } catch (ExecutionException e) {
            fault("touch from the UI thread threw " + e.getCause());
        }
    }

    private void fault(String what) {
        faults++;
        System.err.println("swish check: " + what);
    }
}
