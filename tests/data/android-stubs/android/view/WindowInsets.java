// Class of API 20
package android.view;

public final class WindowInsets {
    public static final WindowInsets CONSUMED = null;  // API 29
    public android.graphics.Insets getInsets(int typeMask) { return null; }  // API 30
    public static final class Type {  // API 30
        public static int statusBars() { return 0; }  // API 30
        public static int navigationBars() { return 0; }  // API 30
        public static int systemBars() { return 0; }  // API 30
        public static int displayCutout() { return 0; }  // API 30
        public static int ime() { return 0; }  // API 30
    }  // API 30
}
