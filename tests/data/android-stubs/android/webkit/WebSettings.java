package android.webkit;

public abstract class WebSettings {
    public enum PluginState { ON, ON_DEMAND, OFF }

    public abstract void setJavaScriptEnabled(boolean flag);
    public abstract void setDomStorageEnabled(boolean flag);
    public abstract void setPluginState(PluginState state);
    public abstract void setBuiltInZoomControls(boolean enabled);
    public abstract void setLoadWithOverviewMode(boolean overview);
    public abstract void setUseWideViewPort(boolean use);
}
