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
// string resource my_url, with the six navigation actions in the options
// menu.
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

        // Links go where LinkRouter says (PageClient).
        webView.setWebViewClient(new PageClient(this, homeUrl));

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
            goBack();
            return true;
        }
        return super.onKeyDown(keyCode, event);
    }

    // Back (the key, or the gesture of Android 13 and newer): the view goes
    // back through its pages, and on the first page the quit question comes.
    private void goBack() {
        if (webView == null) {
            finish();
        } else if (webView.canGoBack()) {
            webView.goBack();
        } else {
            confirmQuit();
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

    // Where an address the page goes to is shown: LinkRouter decides. The
    // app's own pages stay in the view, other apps' links (mail, phone,
    // store, intent:) open those apps, javascript: and file: links from the
    // page are never loaded.
    private static class PageClient extends AmazonWebViewClient {
        private final Activity activity;
        private final LinkRouter router;

        PageClient(Activity activity, String homeUrl) {
            this.activity = activity;
            this.router = new LinkRouter(homeUrl, false);
        }

        @Override
        public boolean shouldOverrideUrlLoading(AmazonWebView view, String url) {
            int where = router.route(url, true);
            if (where == LinkRouter.EXTERNAL) {
                OutsideLinks.open(activity, url);
            }
            return where != LinkRouter.INSIDE;
        }
    }

    // Opens an address in the app that handles it. An intent: address is
    // taken without its component (and selector) and only as BROWSABLE, so
    // a page cannot start a private activity; when nothing handles it, its
    // browser_fallback_url opens instead, and the page stays.
    private static final class OutsideLinks {
        static void open(Activity activity, String url) {
            if (!url.regionMatches(true, 0, "intent:", 0, 7)) {
                start(activity, new android.content.Intent(android.content.Intent.ACTION_VIEW, android.net.Uri.parse(url)));
                return;
            }
            android.content.Intent intent = null;
            try {
                intent = android.content.Intent.parseUri(url, android.content.Intent.URI_INTENT_SCHEME);
            } catch (java.net.URISyntaxException e) {
                intent = null;
            }
            if (intent != null) {
                intent.setComponent(null);
                intent.addCategory(android.content.Intent.CATEGORY_BROWSABLE);
                if (start(activity, intent)) {
                    return;
                }
            }
            String fallback = LinkRouter.fallbackUrl(url);
            if (fallback != null) {
                start(activity, new android.content.Intent(android.content.Intent.ACTION_VIEW, android.net.Uri.parse(fallback)));
            }
        }

        static boolean start(Activity activity, android.content.Intent intent) {
            try {
                activity.startActivity(intent);
                return true;
            } catch (android.content.ActivityNotFoundException e) {
                return false;
            } catch (SecurityException e) {
                return false;
            }
        }
    }
}
