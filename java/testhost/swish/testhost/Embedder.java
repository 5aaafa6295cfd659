package swish.testhost;

import java.io.BufferedOutputStream;
import java.io.DataOutputStream;
import java.io.FileOutputStream;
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
import swish.platform.HostMessages;
import swish.platform.SwishGame;

/**
 * A host app's life with the game as a shared library, played from the command line for the
 * embedding tests: each argument group is one step, in order. Frames run on the main thread;
 * touches come from a thread of their own, as a view's UI thread sends them.
 *
 * <pre>
 * load PATH                  System.load the game
 * asset NAME FILE            SwishGame.putAsset with the bytes of FILE
 * send METHOD ARG            HostMessages.send to OrvaneFunctionCaller
 * sendto METHOD ARG          the same with the game handle: to the game in use
 * flood THREADS N            N updateGemUI messages ("thread:i") from each of THREADS threads,
 *                            all sent before the step ends
 * floodstart THREADS N       the same, but the step returns at once and the senders go on
 *                            beside the steps that follow
 * floodjoin                  waits (at most a minute) until floodstart's senders are done
 * hostgame                   tells the host the game's handle: the activity's public static long
 *                            field "game", when its class on the class path has one
 * create K OPTION...         SwishGame.create with the K options that follow; the new game is
 *                            the one in use, the next of this embedder's games
 * use N                      the steps that follow act on game N (0: the first created)
 * parallel N FILE...         N embedders at once, each on a thread of its own, each playing the
 *                            steps in its FILE (one word a line); waits for all of them
 * offscreen W H K OPTION...  SwishGame.createOffscreen, a W x H surface
 * window W H K OPTION...     SwishGame.createWithWindow, a W x H window
 * frames N                   N frames of the game's frame time
 * frame SECONDS              one frame of that length
 * uiframe                    one frame asked for from the UI thread (the wrong thread)
 * touch ID PHASE X Y         SwishGame.touch from the UI thread (PHASE: the SwishGame value)
 * gametouch ID PHASE X Y     SwishGame.touch from the game's own thread
 * swipe X Y DX DY N          a finger down at (X, Y) (pixels, top-left origin), a frame, N moves
 *                            of (DX, DY) / N each with a frame after each, the finger up, a frame
 * mouseswipe X Y DX DY N     the same with the mouse (SwishGame.mouse)
 * surface W H                SwishGame.surfaceChanged
 * pixels FILE                SwishGame.readPixels into FILE: width, height, then the ARGB ints
 *                            (big-endian); "no picture" on stderr when it gives false
 * pixelsinto N               SwishGame.readPixels into an array of N ints, its result on stderr
 * script PATH                SwishGame.runScript
 * pause | resume | finish
 * sigint                     sends this process SIGINT, which SDL turns into a quit event (the
 *                            window's close) when the VM runs with -Xrs
 * waitclose SECONDS          frames (of the frame time, 20 ms apart) until closeRequested, at
 *                            most SECONDS; "closeRequested: true|false" on stderr
 * waitsound FILE SECONDS     frames (20 ms apart) until FILE, where SDL's disk audio driver
 *                            writes the device's float samples, holds one that is not silence,
 *                            at most SECONDS; "sound: true|false" on stderr. The device opens on
 *                            the game's worker, which takes seconds on a slow build.
 * try STEP...                runs STEP; an exception it throws is printed as one line
 *                            ("caught CLASS: MESSAGE") and the steps go on
 * sleep MILLISECONDS
 * hostidle                   waits until the host activity has sent every answer due by now
 *                            (its awaitIdle, when the activity on the class path has one)
 * </pre>
 *
 * Exits 0 when every step ran, 1 when a script failed, 2 on a bad step.
 */
public final class Embedder {
    private static final String RECEIVER = "OrvaneFunctionCaller";

    private final String[] args;
    private int i;
    private long game;
    private final List<Long> games = new ArrayList<>();
    private int status;
    private final List<Thread> senders = new ArrayList<>();
    private final ExecutorService ui = Executors.newSingleThreadExecutor(action -> {
        Thread thread = new Thread(action, "ui");
        thread.setDaemon(true);
        return thread;
    });

    private Embedder(String[] args) {
        this.args = args;
    }

    public static void main(String[] args) throws Exception {
        Embedder embedder = new Embedder(args);
        embedder.runAll();
        embedder.ui.shutdown();
        System.exit(embedder.status);
    }

    private void runAll() throws Exception {
        while (i < args.length) {
            String step = args[i++];
            if (step.equals("try")) {
                String tried = args[i++];
                try {
                    run(tried);
                } catch (RuntimeException e) {
                    System.err.println("caught " + e.getClass().getName() + ": " + e.getMessage());
                }
            } else {
                run(step);
            }
        }
    }

    private void run(String step) throws Exception {
        switch (step) {
            case "load" -> System.load(args[i++]);
            case "asset" -> {
                String name = args[i++];
                SwishGame.putAsset(name, java.nio.file.Files.readAllBytes(java.nio.file.Path.of(args[i++])));
            }
            case "send" -> {
                HostMessages.send(RECEIVER, args[i], args[i + 1]);
                i += 2;
            }
            case "flood" -> {
                flood(Integer.parseInt(args[i]), Integer.parseInt(args[i + 1]));
                i += 2;
            }
            case "floodstart" -> {
                senders.addAll(startFlood(Integer.parseInt(args[i]), Integer.parseInt(args[i + 1])));
                i += 2;
            }
            case "floodjoin" -> {
                for (Thread sender : senders) sender.join(60_000);
                senders.clear();
            }
            case "hostgame" -> tellHost();
            case "sendto" -> {
                HostMessages.send(game, RECEIVER, args[i], args[i + 1]);
                i += 2;
            }
            case "use" -> game = games.get(Integer.parseInt(args[i++]));
            case "parallel" -> parallel(Integer.parseInt(args[i++]));
            case "create" -> game = created(SwishGame.create(options()));
            case "offscreen" -> {
                int w = Integer.parseInt(args[i++]);
                int h = Integer.parseInt(args[i++]);
                game = created(SwishGame.createOffscreen(options(), w, h));
            }
            case "window" -> {
                int w = Integer.parseInt(args[i++]);
                int h = Integer.parseInt(args[i++]);
                game = created(SwishGame.createWithWindow(options(), w, h));
            }
            case "frames" -> frames(Integer.parseInt(args[i++]));
            case "frame" -> SwishGame.frame(game, Float.parseFloat(args[i++]));
            case "uiframe" -> onUiThread(() -> SwishGame.frame(game, SwishGame.frameTime(game)));
            case "touch" -> {
                int id = Integer.parseInt(args[i++]);
                int phase = Integer.parseInt(args[i++]);
                float x = Float.parseFloat(args[i++]);
                float y = Float.parseFloat(args[i++]);
                onUiThread(() -> SwishGame.touch(game, id, phase, x, y));
            }
            case "gametouch" -> {
                int id = Integer.parseInt(args[i++]);
                int phase = Integer.parseInt(args[i++]);
                float x = Float.parseFloat(args[i++]);
                float y = Float.parseFloat(args[i++]);
                SwishGame.touch(game, id, phase, x, y);
            }
            case "swipe" -> {
                float x = Float.parseFloat(args[i++]);
                float y = Float.parseFloat(args[i++]);
                float dx = Float.parseFloat(args[i++]);
                float dy = Float.parseFloat(args[i++]);
                swipe(x, y, dx, dy, Integer.parseInt(args[i++]));
            }
            case "mouseswipe" -> {
                float x = Float.parseFloat(args[i++]);
                float y = Float.parseFloat(args[i++]);
                float dx = Float.parseFloat(args[i++]);
                float dy = Float.parseFloat(args[i++]);
                mouseSwipe(x, y, dx, dy, Integer.parseInt(args[i++]));
            }
            case "surface" -> {
                int w = Integer.parseInt(args[i++]);
                int h = Integer.parseInt(args[i++]);
                SwishGame.surfaceChanged(game, w, h);
            }
            case "pixels" -> pixels(args[i++]);
            case "pixelsinto" -> {
                int[] argb = new int[Integer.parseInt(args[i++])];
                System.err.println("readPixels: " + SwishGame.readPixels(game, argb));
            }
            case "script" -> {
                if (!SwishGame.runScript(game, args[i++], null)) status = 1;
            }
            case "pause" -> SwishGame.pause(game);
            case "resume" -> SwishGame.resume(game);
            case "finish" -> SwishGame.finish(game);
            case "sleep" -> Thread.sleep(Long.parseLong(args[i++]));
            case "hostidle" -> hostIdle();
            case "sigint" -> new ProcessBuilder("kill", "-INT", Long.toString(ProcessHandle.current().pid()))
                    .inheritIO().start().waitFor();
            case "waitclose" -> {
                long until = System.nanoTime() + (long) (Double.parseDouble(args[i++]) * 1e9);
                boolean closed = SwishGame.closeRequested(game);
                while (!closed && System.nanoTime() < until) {
                    SwishGame.frame(game, SwishGame.frameTime(game));
                    Thread.sleep(20);
                    closed = SwishGame.closeRequested(game);
                }
                System.err.println("closeRequested: " + closed);
            }
            case "waitsound" -> {
                Path file = Path.of(args[i++]);
                long until = System.nanoTime() + (long) (Double.parseDouble(args[i++]) * 1e9);
                boolean heard = heard(file);
                while (!heard && System.nanoTime() < until) {
                    SwishGame.frame(game, SwishGame.frameTime(game));
                    Thread.sleep(20);
                    heard = heard(file);
                }
                System.err.println("sound: " + heard);
            }
            default -> {
                System.err.println("embedder: unknown step " + step);
                System.exit(2);
            }
        }
    }

    // A host answers from its own threads, late on a loaded machine: a step that needs the
    // answers waits for them here instead of for a guessed time.
    private static void hostIdle() throws Exception {
        Class<?> activity = Class.forName("app.quillfern.portal.sdk.MainPageV4Activity");
        java.lang.reflect.Method runningOrNull;
        java.lang.reflect.Method awaitIdle;
        try {
            runningOrNull = activity.getMethod("runningOrNull");
            awaitIdle = activity.getMethod("awaitIdle");
        } catch (NoSuchMethodException e) {
            return;  // a host without the hooks: nothing to wait on
        }
        Object running = runningOrNull.invoke(null);
        if (running != null) awaitIdle.invoke(running);
    }

    private long created(long handle) {
        games.add(handle);
        return handle;
    }

    private void parallel(int count) throws Exception {
        List<Thread> threads = new ArrayList<>();
        List<Embedder> embedders = new ArrayList<>();
        for (int k = 0; k < count; k++) {
            Embedder embedder = new Embedder(Files.readAllLines(Path.of(args[i++])).toArray(new String[0]));
            embedders.add(embedder);
            Thread thread = new Thread(() -> {
                try {
                    embedder.runAll();
                } catch (Exception e) {
                    System.err.println("embedder thread: " + e);
                    embedder.status = 2;
                }
            }, "game-" + k);
            threads.add(thread);
            thread.start();
        }
        for (Thread thread : threads) thread.join(120_000);
        for (int k = 0; k < count; k++) {
            if (threads.get(k).isAlive()) {
                System.err.println("embedder thread " + k + " still running after 120 s");
                status = 2;
            }
            status = Math.max(status, embedders.get(k).status);
            embedders.get(k).ui.shutdown();
        }
    }

    private String[] options() {
        int count = Integer.parseInt(args[i++]);
        List<String> options = new ArrayList<>();
        for (int k = 0; k < count; k++) options.add(args[i++]);
        return options.toArray(new String[0]);
    }

    private static boolean heard(Path file) throws IOException {
        if (!Files.exists(file)) return false;
        java.nio.FloatBuffer samples =
                java.nio.ByteBuffer.wrap(Files.readAllBytes(file)).order(java.nio.ByteOrder.nativeOrder()).asFloatBuffer();
        while (samples.hasRemaining())
            if (Math.abs(samples.get()) > 0.01f) return true;
        return false;
    }

    private void frames(int n) {
        for (int k = 0; k < n; k++) SwishGame.frame(game, SwishGame.frameTime(game));
    }

    // Waits for the UI thread to have sent it, so the frame after it sees it; what it threw is
    // thrown here.
    private void onUiThread(Runnable action) throws InterruptedException, TimeoutException {
        try {
            ui.submit(action).get(10, TimeUnit.SECONDS);
        } catch (ExecutionException e) {
            if (e.getCause() instanceof RuntimeException cause) throw cause;
            throw new IllegalStateException(e.getCause());
        }
    }

    private void swipe(float x, float y, float dx, float dy, int moves) throws Exception {
        final long g = game;
        onUiThread(() -> SwishGame.touch(g, 0, SwishGame.TOUCH_BEGAN, x, y));
        frames(1);
        for (int k = 1; k <= moves; k++) {
            final float f = (float) k / moves;
            onUiThread(() -> SwishGame.touch(g, 0, SwishGame.TOUCH_MOVED, x + dx * f, y + dy * f));
            frames(1);
        }
        onUiThread(() -> SwishGame.touch(g, 0, SwishGame.TOUCH_ENDED, x + dx, y + dy));
        frames(1);
    }

    private void mouseSwipe(float x, float y, float dx, float dy, int moves) throws Exception {
        final long g = game;
        onUiThread(() -> SwishGame.mouse(g, SwishGame.MOUSE_DOWN, x, y));
        frames(1);
        for (int k = 1; k <= moves; k++) {
            final float f = (float) k / moves;
            onUiThread(() -> SwishGame.mouse(g, SwishGame.MOUSE_MOVE, x + dx * f, y + dy * f));
            frames(1);
        }
        onUiThread(() -> SwishGame.mouse(g, SwishGame.MOUSE_UP, x + dx, y + dy));
        frames(1);
    }

    private void pixels(String file) throws IOException {
        int[] size = SwishGame.pictureSize(game);
        int[] argb = new int[Math.max(1, size[0] * size[1])];
        if (!SwishGame.readPixels(game, argb)) {
            System.err.println("no picture");
            return;
        }
        try (DataOutputStream out = new DataOutputStream(new BufferedOutputStream(new FileOutputStream(file)))) {
            out.writeInt(size[0]);
            out.writeInt(size[1]);
            for (int pixel : argb) out.writeInt(pixel);
        }
    }

    private void tellHost() throws ReflectiveOperationException {
        Class<?> activity = Class.forName("app.quillfern.portal.sdk.MainPageV4Activity");
        activity.getField("game").setLong(null, game);
    }

    private static void flood(int threads, int perThread) throws InterruptedException {
        for (Thread sender : startFlood(threads, perThread)) sender.join();
    }

    private static List<Thread> startFlood(int threads, int perThread) {
        List<Thread> senders = new ArrayList<>();
        for (int t = 0; t < threads; t++) {
            final int id = t;
            Thread sender = new Thread(() -> {
                for (int k = 0; k < perThread; k++) HostMessages.send(RECEIVER, "updateGemUI", id + ":" + k);
            });
            sender.start();
            senders.add(sender);
        }
        return senders;
    }
}
