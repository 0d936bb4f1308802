package android.graphics;

public final class Insets {  // API 29
    public final int left = 0;  // API 29
    public final int top = 0;  // API 29
    public final int right = 0;  // API 29
    public final int bottom = 0;  // API 29
}  // API 29
