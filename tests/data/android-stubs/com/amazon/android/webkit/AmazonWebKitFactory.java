package com.amazon.android.webkit;

import android.content.Context;

public interface AmazonWebKitFactory {
    boolean isRenderProcess(Context context);
    void initialize(Context context);
    void initializeWebView(AmazonWebView webView, int backgroundColor, boolean privateBrowsing, Object initParams);
}
