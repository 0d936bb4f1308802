package app;

import java.io.ByteArrayOutputStream;
import java.io.UnsupportedEncodingException;
import java.util.Locale;

// Where an address the page navigates to goes: INSIDE the web view,
// EXTERNAL to another app through the system (mail, phone, maps, the store,
// a browser for other sites), or BLOCKED (not loaded at all). Plain Java, no
// platform classes, so the same rules run anywhere.
//
// - The app's own pages stay inside: https://appassets.androidplatform.net,
//   file:///android_asset/ and, for a remote site, the host of its home
//   address (with or without "www.").
// - about:blank stays inside; data: and blob: too, but as the page itself
//   (the main frame) only a blob: of the app's own origin: a data: page has
//   no origin of its own and is how pages fake another site, so browsers
//   refuse it as a top-level navigation, and so does the app.
// - javascript:, file: outside the assets, content: and the browser's own
//   schemes are never loaded from a link.
// - Other sites go to the browser when otherSitesInBrowser, else stay
//   inside; inside a frame (an embedded player, a map) they stay inside.
// - Any other scheme (mailto:, tel:, sms:, geo:, market:, intent:, an app's
//   own) is handed to the system when the page itself goes there; a frame
//   that goes there is refused, so an embedded page cannot start apps.
public final class LinkRouter {
    public static final int INSIDE = 0, EXTERNAL = 1, BLOCKED = 2;

    static final String OWN_HOST = "appassets.androidplatform.net";
    static final String ASSETS = "file:///android_asset/";

    private final String homeHost;
    private final boolean otherSitesInBrowser;

    public LinkRouter(String homeUrl, boolean otherSitesInBrowser) {
        String scheme = scheme(homeUrl);
        String host = null;
        if ("http".equals(scheme) || "https".equals(scheme)) host = siteOf(host(homeUrl));
        this.homeHost = host == null || host.isEmpty() || host.equals(OWN_HOST) ? null : host;
        this.otherSitesInBrowser = otherSitesInBrowser;
    }

    public int route(String url, boolean mainFrame) {
        if (url == null) return BLOCKED;
        url = url.trim();
        String scheme = scheme(url);
        if (scheme == null) return url.isEmpty() ? BLOCKED : INSIDE;  // relative to the page
        if (scheme.equals("http") || scheme.equals("https")) {
            String host = host(url);
            if (host == null || host.isEmpty()) return BLOCKED;
            if (scheme.equals("https") && host.equals(OWN_HOST)) return INSIDE;
            if (homeHost != null && homeHost.equals(siteOf(host))) return INSIDE;
            if (!mainFrame) return INSIDE;
            return otherSitesInBrowser ? EXTERNAL : INSIDE;
        }
        if (scheme.equals("about")) {
            String rest = url.substring(6).toLowerCase(Locale.ROOT);
            return rest.equals("blank") || rest.startsWith("blank#") || rest.startsWith("blank?")
                    || (!mainFrame && rest.equals("srcdoc")) ? INSIDE : BLOCKED;
        }
        if (scheme.equals("data")) return mainFrame ? BLOCKED : INSIDE;
        if (scheme.equals("blob")) {
            if (!mainFrame) return INSIDE;
            String inner = url.substring(5);
            return "https".equals(scheme(inner)) && OWN_HOST.equals(host(inner)) ? INSIDE : BLOCKED;
        }
        if (scheme.equals("file")) return isAsset(url) ? INSIDE : BLOCKED;
        if (scheme.equals("javascript") || scheme.equals("content") || scheme.equals("filesystem")
                || scheme.equals("chrome") || scheme.equals("view-source") || scheme.equals("ws")
                || scheme.equals("wss")) return BLOCKED;
        return mainFrame ? EXTERNAL : BLOCKED;
    }

    // The http(s) address of an intent: URI's S.browser_fallback_url extra,
    // percent-decoded; null when there is none or it is not http(s).
    public static String fallbackUrl(String intentUri) {
        if (intentUri == null || !"intent".equals(scheme(intentUri.trim()))) return null;
        int start = intentUri.indexOf("#Intent;");
        if (start < 0) return null;
        String[] parts = intentUri.substring(start + 8).split(";", -1);
        for (String part : parts) {
            if (part.equals("end")) break;
            if (!part.startsWith("S.browser_fallback_url=")) continue;
            String url = decode(part.substring("S.browser_fallback_url=".length()));
            if (url == null) return null;
            String scheme = scheme(url);
            if (!"http".equals(scheme) && !"https".equals(scheme)) return null;
            String host = host(url);
            return host == null || host.isEmpty() ? null : url;
        }
        return null;
    }

    // The lower-case scheme of an absolute address, or null.
    static String scheme(String url) {
        if (url == null) return null;
        int colon = url.indexOf(':');
        if (colon <= 0) return null;
        for (int i = 0; i < colon; i++) {
            char c = url.charAt(i);
            boolean letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')))
                return null;
        }
        return url.substring(0, colon).toLowerCase(Locale.ROOT);
    }

    // The lower-case host of a hierarchical address (no user, no port, no
    // trailing dot), or null.
    static String host(String url) {
        int colon = url.indexOf(':');
        int start = colon + 1;
        while (start < url.length() && (url.charAt(start) == '/' || url.charAt(start) == '\\')) start++;
        if (start - colon - 1 < 2) return null;
        int end = start;
        while (end < url.length() && "/\\?#".indexOf(url.charAt(end)) < 0) end++;
        String authority = url.substring(start, end);
        int at = authority.lastIndexOf('@');
        if (at >= 0) authority = authority.substring(at + 1);
        if (authority.startsWith("[")) {
            int close = authority.indexOf(']');
            return close < 0 ? null : authority.substring(0, close + 1).toLowerCase(Locale.ROOT);
        }
        int port = authority.indexOf(':');
        if (port >= 0) authority = authority.substring(0, port);
        while (authority.endsWith(".")) authority = authority.substring(0, authority.length() - 1);
        return authority.toLowerCase(Locale.ROOT);
    }

    private static String siteOf(String host) {
        if (host == null) return null;
        return host.startsWith("www.") ? host.substring(4) : host;
    }

    // A file: address inside the assets, with no step out of them.
    private static boolean isAsset(String url) {
        if (!url.regionMatches(true, 0, ASSETS, 0, 5) || !url.startsWith(ASSETS.substring(5), 5)) return false;
        String path = url.substring(ASSETS.length());
        int end = path.length();
        for (char c : new char[] {'?', '#'}) {
            int i = path.indexOf(c);
            if (i >= 0 && i < end) end = i;
        }
        String decoded = decode(path.substring(0, end));
        if (decoded == null || decoded.indexOf('\\') >= 0 || decoded.indexOf('\0') >= 0) return false;
        for (String segment : decoded.split("/", -1)) {
            if (segment.equals("..") || segment.equals(".")) return false;
        }
        return true;
    }

    // Percent escapes decoded as UTF-8; null for a broken escape.
    static String decode(String text) {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (c == '%') {
                if (i + 2 >= text.length()) return null;
                int high = Character.digit(text.charAt(i + 1), 16);
                int low = Character.digit(text.charAt(i + 2), 16);
                if (high < 0 || low < 0) return null;
                bytes.write(high * 16 + low);
                i += 2;
            } else {
                int end = Character.isHighSurrogate(c) && i + 1 < text.length() ? i + 2 : i + 1;
                try {
                    byte[] encoded = text.substring(i, end).getBytes("UTF-8");
                    bytes.write(encoded, 0, encoded.length);
                } catch (UnsupportedEncodingException e) {
                    return null;
                }
                i = end - 1;
            }
        }
        try {
            return bytes.toString("UTF-8");
        } catch (UnsupportedEncodingException e) {
            return null;
        }
    }
}
