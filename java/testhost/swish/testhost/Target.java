package swish.testhost;

import java.util.ArrayList;
import java.util.List;
import swish.platform.HostMessages;

/**
 * What the JVM tests call through the game's Java interop: well-behaved methods that report
 * back with host messages to the object "Receiver", and every way a host can misbehave.
 */
public class Target {
    private static final List<String> CALLS = new ArrayList<>();
    private static final Target INSTANCE = new Target();

    public Target() {}

    // --- static getters ---

    public static Target getInstance() {
        return INSTANCE;
    }

    public static Target getThrowing() {
        throw new IllegalStateException("no activity yet");
    }

    public static Target getNull() {
        return null;
    }

    public static int getPrimitive() {
        return 3;
    }

    public Target getNotStatic() {
        return this;
    }

    // --- void methods ---

    public void plain() {
        record("plain()");
    }

    public void withText(String text) {
        record("withText(" + text + ")");
    }

    /** Sends its argument straight back, so a test sees the text as Java received it. */
    public void echo(String text) {
        HostMessages.send("Receiver", "echo", text);
    }

    /** Sends every call recorded so far, joined with "|", and forgets them. */
    public void report() {
        String joined;
        synchronized (CALLS) {
            joined = String.join("|", CALLS);
            CALLS.clear();
        }
        HostMessages.send("Receiver", "calls", joined);
    }

    public void throwsRuntime() {
        record("throwsRuntime()");
        throw new IllegalStateException("boom");
    }

    public void throwsError(String text) {
        record("throwsError(" + text + ")");
        throw new AssertionError("bad " + text);
    }

    public void throwsUnprintable() {
        record("throwsUnprintable()");
        throw new UnprintableException();
    }

    public int returnsInt() {
        record("returnsInt()");
        return 1;
    }

    /** Sends a null method and a null argument. */
    public void sendsNulls() {
        HostMessages.send("Receiver", null, null);
    }

    /**
     * "THREADSxCOUNT": that many threads at once each send COUNT messages "flood" with the
     * argument "THREAD:SEQUENCE"; returns when all have finished.
     */
    public void flood(String shape) throws InterruptedException {
        String[] parts = shape.split("x");
        int threads = Integer.parseInt(parts[0]);
        int count = Integer.parseInt(parts[1]);
        List<Thread> senders = new ArrayList<>();
        java.util.concurrent.CountDownLatch start = new java.util.concurrent.CountDownLatch(1);
        for (int t = 0; t < threads; t++) {
            final int thread = t;
            Thread sender = new Thread(() -> {
                try {
                    start.await();
                } catch (InterruptedException e) {
                    return;
                }
                for (int i = 0; i < count; i++) HostMessages.send("Receiver", "flood", thread + ":" + i);
            });
            sender.start();
            senders.add(sender);
        }
        start.countDown();
        for (Thread sender : senders) sender.join();
    }

    /** How many live threads carry the name the game gives threads it attaches. */
    public static int attachedNativeThreads() {
        int n = 0;
        for (Thread thread : Thread.getAllStackTraces().keySet())
            if (thread.getName().equals("swish native")) n++;
        return n;
    }

    private static void record(String call) {
        synchronized (CALLS) {
            CALLS.add(call);
        }
    }

    /** An exception whose own description fails. */
    static final class UnprintableException extends RuntimeException {
        private static final long serialVersionUID = 1L;

        @Override
        public String toString() {
            throw new IllegalStateException("toString");
        }
    }
}
