package swish.platform;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * Loads the game as a shared library and drives its frames from Java, the shape an Android host
 * uses:
 *
 * <pre>
 * java -cp CLASSES swish.platform.LibraryDriver --library PATH [--seconds S | --script FILE] [-- GAME OPTIONS]
 * </pre>
 *
 * With {@code --seconds} the driver runs the frames itself, at the game's frame time; with
 * {@code --script} the game plays the scenario. The reference host (or any host on the class
 * path under the activity's name) answers the game's calls. Exits 0 on success, 1 when the run
 * failed, 2 on a bad command line.
 */
public final class LibraryDriver {
    private LibraryDriver() {}

    public static void main(String[] args) {
        String library = null;
        String script = null;
        double seconds = 1.0;
        List<String> gameOptions = new ArrayList<>();
        for (int i = 0; i < args.length; i++) {
            String arg = args[i];
            if (arg.equals("--")) {
                gameOptions.addAll(Arrays.asList(args).subList(i + 1, args.length));
                break;
            }
            if (i + 1 >= args.length) usage("missing value for " + arg);
            switch (arg) {
                case "--library" -> library = args[++i];
                case "--script" -> script = args[++i];
                case "--seconds" -> seconds = parseSeconds(args[++i]);
                default -> usage("unknown option " + arg);
            }
        }
        if (library == null) usage("--library PATH is required");
        System.load(library);

        long game;
        try {
            game = SwishGame.create(gameOptions.toArray(new String[0]));
        } catch (IllegalArgumentException e) {
            System.err.println("swish driver: " + e.getMessage());
            System.exit(2);
            return;
        }
        boolean ok = true;
        if (script != null) {
            ok = SwishGame.runScript(game, script);
        } else {
            double elapsed = 0;
            while (elapsed < seconds) {
                float dt = SwishGame.frameTime(game);
                SwishGame.frame(game, dt);
                elapsed += dt;
            }
        }
        SwishGame.finish(game);
        System.exit(ok ? 0 : 1);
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
                "usage: LibraryDriver --library PATH [--seconds S | --script FILE] [-- GAME OPTIONS]");
        System.exit(2);
    }
}
