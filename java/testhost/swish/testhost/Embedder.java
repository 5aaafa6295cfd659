package swish.testhost;

import java.util.ArrayList;
import java.util.List;
import swish.platform.HostMessages;
import swish.platform.SwishGame;

/**
 * A host app's life with the game as a shared library, played from the command line for the
 * embedding tests: each argument group is one step, in order.
 *
 * <pre>
 * load PATH                  System.load the game
 * send METHOD ARG            HostMessages.send to OrvaneFunctionCaller
 * flood THREADS N            N updateGemUI messages ("thread:i") from each of THREADS threads,
 *                            all sent before the step ends
 * create K OPTION...         SwishGame.create with the K options that follow
 * frames N                   N frames of the game's frame time
 * frame SECONDS              one frame of that length
 * script PATH                SwishGame.runScript
 * pause | resume | finish
 * sleep MILLISECONDS
 * </pre>
 *
 * Exits 0 when every step ran, 1 when a script failed, 2 on a bad step.
 */
public final class Embedder {
    private static final String RECEIVER = "OrvaneFunctionCaller";

    private Embedder() {}

    public static void main(String[] args) throws InterruptedException {
        long game = 0;
        int status = 0;
        for (int i = 0; i < args.length; ) {
            String step = args[i++];
            switch (step) {
                case "load" -> System.load(args[i++]);
                case "send" -> {
                    HostMessages.send(RECEIVER, args[i], args[i + 1]);
                    i += 2;
                }
                case "flood" -> {
                    flood(Integer.parseInt(args[i]), Integer.parseInt(args[i + 1]));
                    i += 2;
                }
                case "create" -> {
                    int count = Integer.parseInt(args[i++]);
                    List<String> options = new ArrayList<>();
                    for (int k = 0; k < count; k++) options.add(args[i++]);
                    game = SwishGame.create(options.toArray(new String[0]));
                }
                case "frames" -> {
                    int n = Integer.parseInt(args[i++]);
                    for (int k = 0; k < n; k++) SwishGame.frame(game, SwishGame.frameTime(game));
                }
                case "frame" -> SwishGame.frame(game, Float.parseFloat(args[i++]));
                case "script" -> {
                    if (!SwishGame.runScript(game, args[i++], null)) status = 1;
                }
                case "pause" -> SwishGame.pause(game);
                case "resume" -> SwishGame.resume(game);
                case "finish" -> {
                    SwishGame.finish(game);
                    game = 0;
                }
                case "sleep" -> Thread.sleep(Long.parseLong(args[i++]));
                default -> {
                    System.err.println("embedder: unknown step " + step);
                    System.exit(2);
                }
            }
        }
        System.exit(status);
    }

    private static void flood(int threads, int perThread) throws InterruptedException {
        List<Thread> senders = new ArrayList<>();
        for (int t = 0; t < threads; t++) {
            final int id = t;
            Thread sender = new Thread(() -> {
                for (int k = 0; k < perThread; k++) HostMessages.send(RECEIVER, "updateGemUI", id + ":" + k);
            });
            sender.start();
            senders.add(sender);
        }
        for (Thread sender : senders) sender.join();
    }
}
