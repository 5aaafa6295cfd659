package app.quillfern.portal.sdk;

import java.util.PriorityQueue;

/**
 * The reference host's own worker thread: every answer is sent from it, at once or after a
 * delay on the host clock, never from the game's thread. Tasks due at the same moment run in
 * the order they were scheduled. Any thread may schedule; the thread is a daemon, so it never
 * keeps the process alive.
 */
final class HostWorker {
    private static final class Task implements Comparable<Task> {
        final double due;
        final long order;
        final Runnable body;

        Task(double due, long order, Runnable body) {
            this.due = due;
            this.order = order;
            this.body = body;
        }

        @Override
        public int compareTo(Task other) {
            int byDue = Double.compare(due, other.due);
            return byDue != 0 ? byDue : Long.compare(order, other.order);
        }
    }

    private final HostClock clock;
    private final PriorityQueue<Task> tasks = new PriorityQueue<>();
    private long scheduled;
    private boolean running;

    HostWorker(HostClock clock) {
        this.clock = clock;
        Thread thread = new Thread(this::loop, "quillfern-host-worker");
        thread.setDaemon(true);
        thread.start();
    }

    synchronized void schedule(double delaySeconds, Runnable body) {
        tasks.add(new Task(clock.nowSeconds() + Math.max(0, delaySeconds), scheduled++, body));
        notifyAll();
    }

    /** Moves a manual clock on and wakes the worker for what has become due. */
    synchronized void advance(double seconds) {
        clock.advance(seconds);
        notifyAll();
    }

    /** Returns once every task due by now has run. */
    synchronized void awaitIdle() throws InterruptedException {
        while (running || (!tasks.isEmpty() && tasks.peek().due <= clock.nowSeconds())) wait(50);
    }

    private void loop() {
        while (true) {
            Task next;
            synchronized (this) {
                try {
                    while (true) {
                        Task head = tasks.peek();
                        double now = clock.nowSeconds();
                        if (head != null && head.due <= now) break;
                        if (head == null || clock.isManual()) wait();
                        else wait(Math.max(1, (long) Math.ceil((head.due - now) * 1000)));
                    }
                } catch (InterruptedException e) {
                    return;
                }
                next = tasks.poll();
                running = true;
            }
            try {
                next.body.run();
            } catch (RuntimeException e) {
                System.err.println("quillfern host: an answer failed: " + e);
            } finally {
                synchronized (this) {
                    running = false;
                    notifyAll();
                }
            }
        }
    }
}
