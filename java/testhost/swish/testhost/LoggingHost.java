package swish.testhost;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import swish.platform.GameLog;
import swish.platform.HostMessages;
import swish.platform.SwishGame;

/**
 * A host app that keeps the game's log, for the log tests:
 *
 * <pre>
 * LoggingHost LIBRARY SINK FRAMES OPTION...
 * </pre>
 *
 * loads the game, sets the log sink SINK ("none"; "file:PATH", which writes each line given to
 * it to PATH as "LEVEL TEXT" at the end; "throw", which throws at the first line), sends one host
 * message to a receiver that does not exist (an error line at the first frame), creates a game
 * without a picture with the options, runs FRAMES frames and finishes it.
 */
public final class LoggingHost {
    private LoggingHost() {}

    public static void main(String[] args) throws IOException {
        System.load(args[0]);
        String sink = args[1];
        int frames = Integer.parseInt(args[2]);
        List<String> lines = new ArrayList<>();
        if (sink.startsWith("file:")) {
            GameLog.setSink((level, text) -> {
                synchronized (lines) {
                    lines.add(level + " " + text);
                }
            });
        } else if (sink.equals("throw")) {
            GameLog.setSink((level, text) -> {
                throw new IllegalStateException("this sink is broken");
            });
        }
        HostMessages.send("NoSuchReceiver", "setGems", "1");
        long game = SwishGame.create(Arrays.copyOfRange(args, 3, args.length));
        for (int i = 0; i < frames; i++) SwishGame.frame(game, SwishGame.frameTime(game));
        SwishGame.finish(game);
        if (sink.startsWith("file:")) {
            synchronized (lines) {
                Files.write(Paths.get(sink.substring("file:".length())), lines, StandardCharsets.UTF_8);
            }
        }
    }
}
