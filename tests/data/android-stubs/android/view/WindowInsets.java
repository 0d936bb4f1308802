package android.view;

public final class WindowInsets {  // API 20
    public static final WindowInsets CONSUMED = null;  // API 29
    public android.graphics.Insets getInsets(int typeMask) { return null; }  // API 30
    public static final class Type {  // API 30
        public static int systemBars() { return 0; }  // API 30
        public static int displayCutout() { return 0; }  // API 30
    }  // API 30
}  // API 20
