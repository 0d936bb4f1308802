package com.example.webapp;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.DialogInterface;
import android.os.Bundle;
import android.view.KeyEvent;
import android.view.Menu;
import android.view.MenuItem;
import android.view.Window;
import android.webkit.WebSettings;
import android.webkit.WebView;
import android.webkit.WebViewClient;

/*
 * A full-window web view that shows the address of the string resource
 * my_url, keeps every link inside the view and offers the six navigation
 * actions in the options menu.
 */
public class MySuperActivity extends Activity{

    private WebView webView;
    private String homeUrl;

    @Override
    public void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        requestWindowFeature(Window.FEATURE_NO_TITLE);
        setContentView(R.layout.main);

        homeUrl = getString(R.string.my_url);
        webView = (WebView) findViewById(R.id.webview);

        WebSettings settings = webView.getSettings();
        settings.setJavaScriptEnabled(true);
        settings.setDomStorageEnabled(true);
        // Plugins (Flash and the like) where the platform still has them.
        settings.setPluginState(WebSettings.PluginState.ON);
        settings.setBuiltInZoomControls(false);
        settings.setLoadWithOverviewMode(true);
        settings.setUseWideViewPort(true);

        // Links open in this view, not in the system browser.
        webView.setWebViewClient(new InsideViewClient());
        webView.setScrollBarStyle(WebView.SCROLLBARS_INSIDE_OVERLAY);

        if (savedInstanceState != null) {
            webView.restoreState(savedInstanceState);
        } else {
            webView.loadUrl(homeUrl);
        }
    }

    @Override
    protected void onSaveInstanceState(Bundle outState) {
        super.onSaveInstanceState(outState);
        webView.saveState(outState);
    }

    // The options menu comes from res/layout/menu.xml.
    @Override
    public boolean onCreateOptionsMenu(Menu menu) {
        getMenuInflater().inflate(R.layout.menu, menu);
        return super.onCreateOptionsMenu(menu);
    }

    @Override
    public boolean onPrepareOptionsMenu(Menu menu) {
        MenuItem back = menu.findItem(R.id.menu_back);
        if (back != null) {
            back.setEnabled(webView.canGoBack());
        }
        MenuItem forward = menu.findItem(R.id.menu_forward);
        if (forward != null) {
            forward.setEnabled(webView.canGoForward());
        }
        return super.onPrepareOptionsMenu(menu);
    }

    @Override
    public boolean onOptionsItemSelected(MenuItem item) {
        int id = item.getItemId();
        if (id == R.id.menu_back) {
            if (webView.canGoBack()) {
                webView.goBack();
            }
            return true;
        }
        if (id == R.id.menu_forward) {
            if (webView.canGoForward()) {
                webView.goForward();
            }
            return true;
        }
        if (id == R.id.menu_home) {
            webView.loadUrl(homeUrl);
            return true;
        }
        if (id == R.id.menu_reload) {
            webView.reload();
            return true;
        }
        if (id == R.id.menu_stop) {
            webView.stopLoading();
            return true;
        }
        if (id == R.id.menu_quit) {
            confirmQuit();
            return true;
        }
        return super.onOptionsItemSelected(item);
    }

    // The back key walks back through the pages of the view; on the first
    // page it asks whether to quit.
    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        if (keyCode == KeyEvent.KEYCODE_BACK) {
            if (webView.canGoBack()) {
                webView.goBack();
            } else {
                confirmQuit();
            }
            return true;
        }
        return super.onKeyDown(keyCode, event);
    }

    private static class InsideViewClient extends WebViewClient {
        @Override
        public boolean shouldOverrideUrlLoading(WebView view, String url) {
            view.loadUrl(url);
            return true;
        }
    }

    // Asks before leaving; "Yes" ends the activity. The back key and the
    // Quit item both come here.
    private void confirmQuit() {
        AlertDialog.Builder builder = new AlertDialog.Builder(this);
        builder.setTitle(R.string.app_name);
        builder.setMessage(R.string.quit_question);
        builder.setCancelable(true);
        builder.setNegativeButton(R.string.quit_no, null);
        builder.setPositiveButton(R.string.quit_yes, new DialogInterface.OnClickListener() {
            @Override
            public void onClick(DialogInterface dialog, int which) {
                // The cache is cleared in onDestroy.
                dialog.dismiss();
                MySuperActivity.this.finish(); 
            }
        });
        builder.show();
    }
    @Override
    protected void onPause() {
        super.onPause();
        callWebView("onPause");
    }
    @Override
    protected void onResume() {
        super.onResume();
        callWebView("onResume");
    }
    @Override
    protected void onDestroy() {
    webView.clearCache(true);
        webView.destroy();
        super.onDestroy();
    }

    // WebView.onPause() and onResume() came with Android 3.0 (API 11): they
    // are called where the device has them, and looked up by name so that
    // the source also builds for the older targets (API 8 to 10).
    private void callWebView(String method) {
        if (android.os.Build.VERSION.SDK_INT < 11) {
            return;
        }
        try {
            WebView.class.getMethod(method).invoke(webView);
        } catch (Exception e) {
            // Not there: nothing to pause or resume.
        }
    }
}
