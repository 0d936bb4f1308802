package android.webkit;

public class WebViewClient {
    public boolean shouldOverrideUrlLoading(WebView view, String url) { return false; }
    public boolean shouldOverrideUrlLoading(WebView view, WebResourceRequest request) { return false; }  // API 24
    public WebResourceResponse shouldInterceptRequest(WebView view, WebResourceRequest request) { return null; }  // API 21
}
