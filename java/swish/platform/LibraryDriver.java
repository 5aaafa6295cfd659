package swish.platform;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * Loads the game as a shared library and drives its frames from Java, the shape an Android host
 * uses:
 *
 * <pre>
 * java -cp CLASSES swish.platform.LibraryDriver --library PATH
 *      [--seconds S | --script FILE | --check DIR] [--lockstep] [-- GAME OPTIONS]
 * </pre>
 *
 * With {@code --seconds} the driver runs the frames itself, at the game's frame time; with
 * {@code --script} the game plays the scenario; with {@code --check} it plays the host
 * conformance check's session, the game embedded as a view embeds it (two games with pictures,
 * touches from another thread, the app in the background, a new surface size, a session longer
 * than one refill period; see {@link ConformanceSession}), writing the games' traces and
 * preferences into DIR, which {@code scripts/compare-host-traces.py} compares with another
 * host's; {@code --trace} and {@code --prefs} are the check's own then. {@code --lockstep} keeps the reference host in
 * step with the game: after every frame the host's clock (run with {@code
 * -Dquillfern.host.clock=manual}) moves on by the frame's time and the driver waits until the
 * host has sent every answer due, so a run gives the same trace every time. The reference host (or any host on the class
 * path under the activity's name) answers the game's calls. Exits 0 on success, 1 when the run
 * failed, 2 on a bad command line.
 */
public final class LibraryDriver {
    private LibraryDriver() {}

    public static void main(String[] args) {
        String library = null;
        String script = null;
        String check = null;
        boolean lockstep = false;
        double seconds = 1.0;
        List<String> gameOptions = new ArrayList<>();
        for (int i = 0; i < args.length; i++) {
            String arg = args[i];
            if (arg.equals("--")) {
                gameOptions.addAll(Arrays.asList(args).subList(i + 1, args.length));
                break;
            }
            if (arg.equals("--lockstep")) {
                lockstep = true;
                continue;
            }
            if (i + 1 >= args.length) usage("missing value for " + arg);
            switch (arg) {
                case "--library" -> library = args[++i];
                case "--script" -> script = args[++i];
                case "--check" -> check = args[++i];
                case "--seconds" -> seconds = parseSeconds(args[++i]);
                default -> usage("unknown option " + arg);
            }
        }
        if (library == null) usage("--library PATH is required");
        if (check != null && (gameOptions.contains("--trace") || gameOptions.contains("--prefs")))
            usage("--check writes its own traces and preferences into its folder: leave out --trace and --prefs");
        System.load(library);
        if (check != null) {
            System.exit(runCheck(check, gameOptions, lockstep));
            return;
        }

        long game;
        try {
            game = SwishGame.create(gameOptions.toArray(new String[0]));
        } catch (IllegalArgumentException e) {
            System.err.println("swish driver: " + e.getMessage());
            System.exit(2);
            return;
        }
        final long running = game;
        Runnable afterFrame = lockstep ? () -> Lockstep.afterFrame(SwishGame.frameTime(running)) : null;
        boolean ok = true;
        if (script != null) {
            ok = SwishGame.runScript(game, script, afterFrame);
        } else {
            double elapsed = 0;
            while (elapsed < seconds) {
                float dt = SwishGame.frameTime(game);
                SwishGame.frame(game, dt);
                if (afterFrame != null) afterFrame.run();
                elapsed += dt;
            }
        }
        SwishGame.finish(game);
        System.exit(ok ? 0 : 1);
    }

    private static int runCheck(String dir, List<String> gameOptions, boolean lockstep) {
        try {
            return new ConformanceSession(java.nio.file.Paths.get(dir), gameOptions, lockstep).run();
        } catch (IllegalArgumentException e) {
            System.err.println("swish driver: " + e.getMessage());
            return 2;
        } catch (java.io.IOException | InterruptedException | java.util.concurrent.TimeoutException e) {
            System.err.println("swish driver: the check stopped: " + e);
            return 1;
        }
    }

    private static double parseSeconds(String text) {
        try {
            double value = Double.parseDouble(text);
            if (value >= 0) return value;
        } catch (NumberFormatException e) {
            // reported below
        }
        usage("--seconds takes a number >= 0, not " + text);
        return 0;
    }

    private static void usage(String why) {
        System.err.println("swish driver: " + why);
        System.err.println(
                "usage: LibraryDriver --library PATH [--seconds S | --script FILE | --check DIR] [--lockstep]"
                        + " [-- GAME OPTIONS]");
        System.exit(2);
    }
}
