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
import android.content.Intent;
import android.view.View;
import android.webkit.WebChromeClient;

// A full-window web view that shows the address of the string resource
// my_url, with the six navigation actions in the options menu.
public class MySuperActivity extends Activity{
    private WebView webView;
    private String homeUrl;
    private PageChrome chrome;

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
        chrome = new PageChrome(this, getString(R.string.app_name));
        webView.setWebChromeClient(chrome);
        webView.setWebViewClient(new PageClient(this, homeUrl));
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
            goBack();
            return true;
        }
        return super.onKeyDown(keyCode, event);
    }

    // Back (the key, or the gesture of Android 13 and newer): fullscreen
    // video ends first, then the view goes back through its pages.
    private void goBack() {
        if (chrome.leaveFullscreen()) {
            return;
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

    // What the page sees of its window: the web view's own dialogs for
    // alert, confirm and prompt, its console messages in the log under the
    // app's name, and fullscreen video or requestFullscreen over the page.
    private static class PageChrome extends WebChromeClient {
        private final Activity activity;
        private final String tag;
        private View fullscreen;
        private WebChromeClient.CustomViewCallback fullscreenEnds;

        PageChrome(Activity activity, String appName) {
            this.activity = activity;
            // Older platforms refuse log tags of more than 23 characters.
            this.tag = appName.length() > 23 ? appName.substring(0, 23) : appName;
        }

        @Override
        public boolean onConsoleMessage(android.webkit.ConsoleMessage message) {
            String text = message.message() + " (" + message.sourceId() + ":" + message.lineNumber() + ")";
            if (message.messageLevel() == android.webkit.ConsoleMessage.MessageLevel.ERROR) {
                android.util.Log.e(tag, text);
            } else if (message.messageLevel() == android.webkit.ConsoleMessage.MessageLevel.WARNING) {
                android.util.Log.w(tag, text);
            } else {
                android.util.Log.i(tag, text);
            }
            return true;
        }

        @Override
        public void onShowCustomView(View view, WebChromeClient.CustomViewCallback callback) {
            if (fullscreen != null) {
                callback.onCustomViewHidden();
                return;
            }
            fullscreen = view;
            fullscreenEnds = callback;
            ((android.view.ViewGroup) activity.getWindow().getDecorView()).addView(view,
                    new android.view.ViewGroup.LayoutParams(android.view.ViewGroup.LayoutParams.MATCH_PARENT,
                            android.view.ViewGroup.LayoutParams.MATCH_PARENT));
            activity.getWindow().addFlags(android.view.WindowManager.LayoutParams.FLAG_FULLSCREEN);
        }

        @Override
        public void onHideCustomView() {
            if (fullscreen == null) {
                return;
            }
            ((android.view.ViewGroup) activity.getWindow().getDecorView()).removeView(fullscreen);
            fullscreen = null;
            activity.getWindow().clearFlags(android.view.WindowManager.LayoutParams.FLAG_FULLSCREEN);
            fullscreenEnds.onCustomViewHidden();
        }

        // Ends fullscreen video; false when there was none.
        boolean leaveFullscreen() {
            if (fullscreen == null) {
                return false;
            }
            onHideCustomView();
            return true;
        }
    }

    // Where an address the page goes to is shown: LinkRouter decides. The
    // app's own pages stay in the view, other apps' links (mail, phone,
    // store, intent:) open those apps, javascript: and file: links from the
    // page are never loaded.
    private static class PageClient extends WebViewClient {
        private final Activity activity;
        private final LinkRouter router;

        PageClient(Activity activity, String homeUrl) {
            this.activity = activity;
            this.router = new LinkRouter(homeUrl, false);
        }

        @Override
        public boolean shouldOverrideUrlLoading(WebView view, String url) {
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
                start(activity, new Intent(Intent.ACTION_VIEW, android.net.Uri.parse(url)));
                return;
            }
            Intent intent = null;
            try {
                intent = Intent.parseUri(url, Intent.URI_INTENT_SCHEME);
            } catch (java.net.URISyntaxException e) {
                intent = null;
            }
            if (intent != null) {
                intent.setComponent(null);
                intent.addCategory(Intent.CATEGORY_BROWSABLE);
                if (start(activity, intent)) {
                    return;
                }
            }
            String fallback = LinkRouter.fallbackUrl(url);
            if (fallback != null) {
                start(activity, new Intent(Intent.ACTION_VIEW, android.net.Uri.parse(fallback)));
            }
        }

        static boolean start(Activity activity, Intent intent) {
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
