package swish.testhost;

/** A class whose construction always fails. */
public class ThrowingConstructor {
    public ThrowingConstructor() {
        throw new IllegalStateException("cannot be made");
    }
}
