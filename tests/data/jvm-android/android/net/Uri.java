package android.net;

// An address kept as it was given (the platform's Uri keeps the text too).
public abstract class Uri {
    public static Uri parse(final String text) {
        return new Uri() {
            @Override
            public String toString() {
                return text;
            }
        };
    }
}
