package com.amazon.android.webkit;

public class AmazonWebViewClient {
    public boolean shouldOverrideUrlLoading(AmazonWebView view, String url) { return false; }
}
