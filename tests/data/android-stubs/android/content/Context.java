package android.content;

public abstract class Context {
    public Context getApplicationContext() { return this; }
    public final String getString(int resId) { return ""; }
}
