package com.amazon.android.webkit;

import android.content.Context;
import android.os.Bundle;
import android.view.View;

public class AmazonWebView extends View {
    public AmazonWebView(Context context) { super(context); }
    public AmazonWebSettings getSettings() { return null; }
    public void setWebViewClient(AmazonWebViewClient client) {}
    public void loadUrl(String url) {}
    public boolean canGoBack() { return false; }
    public boolean canGoForward() { return false; }
    public void goBack() {}
    public void goForward() {}
    public void reload() {}
    public void stopLoading() {}
    public void clearCache(boolean includeDiskFiles) {}
    public void destroy() {}
    public void onPause() {}
    public void onResume() {}
    public Object saveState(Bundle outState) { return null; }
    public Object restoreState(Bundle inState) { return null; }
}
