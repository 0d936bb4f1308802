package com.example.webapp;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.DialogInterface;
import android.os.Bundle;
import android.view.KeyEvent;
import android.view.Menu;
import android.view.MenuItem;
import android.view.Window;

import com.amazon.android.webkit.AmazonWebKitFactories;
import com.amazon.android.webkit.AmazonWebKitFactory;
import com.amazon.android.webkit.AmazonWebSettings;
import com.amazon.android.webkit.AmazonWebView;
import com.amazon.android.webkit.AmazonWebViewClient;

// Kindle Fire: a full-window Amazon WebView that shows the address of the
// string resource my_url, keeps every link inside the view and offers the six
// navigation actions in the options menu.
public class AmazonNoAds extends Activity{

    // The web kit factory is set up once per process.
    private static boolean factoryReady = false;

    private AmazonWebView webView;
    private String homeUrl;

    @Override
    public void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);

        AmazonWebKitFactory factory = AmazonWebKitFactories.getDefaultFactory();
        if (factory.isRenderProcess(this)) {
            // The library's render process runs no activity code.
            return;
        }
        if (!factoryReady) {
            // Loads the web engine; must come before the first view.
            factory.initialize(getApplicationContext());
            factoryReady = true;
        }

        requestWindowFeature(Window.FEATURE_NO_TITLE);
        setContentView(R.layout.main);

        homeUrl = getString(R.string.my_url);
        webView = (AmazonWebView) findViewById(R.id.webview);
        // White background, no private browsing, no chrome client.
        factory.initializeWebView(webView, 0xFFFFFF, false, null);

        AmazonWebSettings settings = webView.getSettings();
        settings.setJavaScriptEnabled(true);
        settings.setDomStorageEnabled(true);
        settings.setBuiltInZoomControls(false);
        settings.setLoadWithOverviewMode(true);
        settings.setUseWideViewPort(true);

        // Links open in this view, not in the system browser.
        webView.setWebViewClient(new InsideViewClient());

        if (savedInstanceState != null) {
            webView.restoreState(savedInstanceState);
        } else {
            webView.loadUrl(homeUrl);
        }
    }

    @Override
    protected void onSaveInstanceState(Bundle outState) {
        super.onSaveInstanceState(outState);
        if (webView != null) {
            webView.saveState(outState);
        }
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
        if (keyCode == KeyEvent.KEYCODE_BACK && webView != null) {
            if (webView.canGoBack()) {
                webView.goBack();
            } else {
                confirmQuit();
            }
            return true;
        }
        return super.onKeyDown(keyCode, event);
    }

    private static class InsideViewClient extends AmazonWebViewClient {
        @Override
        public boolean shouldOverrideUrlLoading(AmazonWebView view, String url) {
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
                AmazonNoAds.this.finish(); 
            }
        });
        builder.show();
    }

    @Override
    protected void onPause() {
        super.onPause();
        if (webView != null) webView.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        if (webView != null) {
            webView.onResume();
        }
    }

    @Override
    protected void onDestroy() {
        if (webView != null) {
    webView.clearCache(true);
            webView.destroy();
        }
        super.onDestroy();
    }
}
