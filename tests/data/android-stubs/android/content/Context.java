package android.content;

import android.content.res.AssetManager;

public abstract class Context {
    public Context getApplicationContext() { return this; }
    public AssetManager getAssets() { return null; }
    public final String getString(int resId) { return ""; }
}
