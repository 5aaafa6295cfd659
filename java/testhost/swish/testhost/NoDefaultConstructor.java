package swish.testhost;

/** A class that cannot be made without an argument. */
public class NoDefaultConstructor {
    public NoDefaultConstructor(int value) {
        if (value < 0) throw new IllegalArgumentException();
    }
}
