package android.webkit;

public abstract class WebSettings {
    public enum PluginState { ON, ON_DEMAND, OFF }
    public static final int MIXED_CONTENT_NEVER_ALLOW = 1;  // API 21

    public abstract void setJavaScriptEnabled(boolean flag);
    public abstract void setDomStorageEnabled(boolean flag);
    public abstract void setPluginState(PluginState state);
    public abstract void setBuiltInZoomControls(boolean enabled);
    public abstract void setLoadWithOverviewMode(boolean overview);
    public abstract void setUseWideViewPort(boolean use);
    public abstract void setAllowFileAccess(boolean allow);
    public abstract void setAllowFileAccessFromFileURLs(boolean flag);  // API 16
    public abstract void setAllowUniversalAccessFromFileURLs(boolean flag);  // API 16
    public abstract void setMediaPlaybackRequiresUserGesture(boolean require);  // API 17
    public abstract void setMixedContentMode(int mode);  // API 21
}
