package android.os;

public class Build {
    public static class VERSION {
        public static final int SDK_INT;  // API 4
        static {
            SDK_INT = 0;
        }
    }
}
