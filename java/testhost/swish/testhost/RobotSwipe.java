package swish.testhost;

import java.awt.Robot;
import java.awt.event.InputEvent;

/**
 * A user's swipe on the screen, for the desktop host's test: presses the left mouse button at
 * (X, Y) in screen pixels, drags it by (DX, DY) in N steps of STEP_MS each, holds it there for
 * HOLD_MS and releases it.
 *
 * <pre>
 * java -cp TESTHOST swish.testhost.RobotSwipe X Y DX DY N STEP_MS HOLD_MS
 * </pre>
 */
public final class RobotSwipe {
    private RobotSwipe() {}

    public static void main(String[] args) throws Exception {
        int x = Integer.parseInt(args[0]);
        int y = Integer.parseInt(args[1]);
        int dx = Integer.parseInt(args[2]);
        int dy = Integer.parseInt(args[3]);
        int steps = Integer.parseInt(args[4]);
        int stepMs = Integer.parseInt(args[5]);
        int holdMs = Integer.parseInt(args[6]);
        Robot robot = new Robot();
        robot.setAutoWaitForIdle(false);
        robot.mouseMove(x, y);
        robot.delay(stepMs);
        robot.mousePress(InputEvent.BUTTON1_DOWN_MASK);
        robot.delay(stepMs);
        for (int k = 1; k <= steps; k++) {
            robot.mouseMove(x + dx * k / steps, y + dy * k / steps);
            robot.delay(stepMs);
        }
        robot.delay(holdMs);
        robot.mouseRelease(InputEvent.BUTTON1_DOWN_MASK);
        robot.delay(stepMs);
    }
}
