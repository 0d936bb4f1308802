package android.webkit;

import android.content.Intent;
import android.net.Uri;
import android.view.View;

public class WebChromeClient {
    public boolean onConsoleMessage(ConsoleMessage consoleMessage) { return false; }
    public void onShowCustomView(View view, CustomViewCallback callback) {}
    public void onHideCustomView() {}
    public boolean onShowFileChooser(WebView webView, ValueCallback<Uri[]> filePathCallback,  // API 21
            FileChooserParams fileChooserParams) { return false; }  // API 21

    public interface CustomViewCallback {
        void onCustomViewHidden();
    }

    public abstract static class FileChooserParams {  // API 21
        public static Uri[] parseResult(int resultCode, Intent data) { return null; }  // API 21
        public abstract Intent createIntent();  // API 21
    }  // API 21
}
