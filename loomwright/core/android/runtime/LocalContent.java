package app;

import android.content.res.AssetFileDescriptor;
import android.content.res.AssetManager;
import android.webkit.WebResourceRequest;
import android.webkit.WebResourceResponse;

import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.FilterInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.ByteBuffer;
import java.nio.CharBuffer;
import java.nio.charset.CharacterCodingException;
import java.nio.charset.Charset;
import java.nio.charset.CharsetDecoder;
import java.nio.charset.CodingErrorAction;
import java.util.HashMap;
import java.util.Locale;
import java.util.Map;

// Serves the app's assets to its web view under
// https://appassets.androidplatform.net/assets/, so the pages have a real
// origin: fetch, XHR, ES modules, WebAssembly and service workers work as on
// a web server. Answers Range requests (seeking in sounds and videos) and
// names types by its own table, the same on every Android version.
// Called from WebViewClient.shouldInterceptRequest (API 21) on the web
// view's own threads; it keeps no state beyond the asset manager.
public final class LocalContent {
    static final String ORIGIN = "https://appassets.androidplatform.net";
    static final String PREFIX = ORIGIN + "/assets/";

    private static final Charset UTF8 = Charset.forName("UTF-8");
    private static final Map<String, String> TYPES = new HashMap<String, String>();
    static {
        type("text/html", "html", "htm");
        type("text/javascript", "js", "mjs");
        type("text/css", "css");
        type("application/json", "json", "map");
        type("application/wasm", "wasm");
        type("image/png", "png");
        type("image/jpeg", "jpg", "jpeg");
        type("image/gif", "gif");
        type("image/webp", "webp");
        type("image/avif", "avif");
        type("image/svg+xml", "svg");
        type("image/x-icon", "ico");
        type("image/bmp", "bmp");
        type("audio/mpeg", "mp3");
        type("audio/ogg", "ogg", "oga", "opus");
        type("audio/wav", "wav");
        type("audio/mp4", "m4a");
        type("audio/aac", "aac");
        type("audio/flac", "flac");
        type("video/mp4", "mp4", "m4v");
        type("video/webm", "webm");
        type("video/ogg", "ogv");
        type("font/woff", "woff");
        type("font/woff2", "woff2");
        type("font/ttf", "ttf");
        type("font/otf", "otf");
        type("text/plain", "txt");
        type("text/csv", "csv");
        type("application/xml", "xml");
        type("application/xhtml+xml", "xhtml");
        type("application/manifest+json", "webmanifest");
        type("model/gltf-binary", "glb");
        type("model/gltf+json", "gltf");
        type("application/octet-stream", "bin");
    }

    private static void type(String mime, String... extensions) {
        for (String extension : extensions) TYPES.put(extension, mime);
    }

    private final AssetManager assets;

    public LocalContent(AssetManager assets) {
        this.assets = assets;
    }

    // The answer for one request of the web view, or null when the address
    // is not the app's own, so the web view loads it itself.
    public WebResourceResponse serve(WebResourceRequest request) {
        if (request == null || request.getUrl() == null) return null;
        String url = request.getUrl().toString();
        if (!url.regionMatches(true, 0, ORIGIN, 0, ORIGIN.length())
                || !url.startsWith("/assets/", ORIGIN.length())) return null;
        String path = assetPath(url.substring(PREFIX.length()));
        if (path == null) return notFound();
        Asset asset = find(path);
        if (asset == null) return notFound();
        return answer(asset, header(request.getRequestHeaders(), "Range"));
    }

    // The asset path of what follows /assets/ in the address: query and
    // fragment dropped, percent escapes decoded as UTF-8, a folder's
    // index.html for a trailing slash. Null for anything that could name a
    // file outside the assets or is not a plain relative path: dot segments,
    // empty segments, encoded slashes, backslashes, NUL and broken escapes.
    static String assetPath(String rest) {
        int end = rest.length();
        int query = rest.indexOf('?');
        if (query >= 0) end = query;
        int fragment = rest.indexOf('#');
        if (fragment >= 0 && fragment < end) end = fragment;
        String raw = rest.substring(0, end);
        String path = percentDecode(raw);
        if (path == null) return null;
        if (path.indexOf('\\') >= 0 || path.indexOf('\0') >= 0) return null;
        // Every slash of the decoded path must be a slash of the address.
        if (count(path, '/') != count(raw, '/')) return null;
        if (path.isEmpty() || path.endsWith("/")) path = path + "index.html";
        for (String segment : path.split("/", -1)) {
            if (segment.isEmpty() || segment.equals(".") || segment.equals("..")) return null;
        }
        return path;
    }

    private static int count(String text, char c) {
        int n = 0;
        for (int i = 0; i < text.length(); i++) if (text.charAt(i) == c) n++;
        return n;
    }

    // Percent escapes decoded to bytes, the bytes read as UTF-8; null for a
    // broken escape or bytes that are not UTF-8.
    static String percentDecode(String text) {
        if (text.indexOf('%') < 0) return text;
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
                byte[] encoded = String.valueOf(c).getBytes(UTF8);
                if (Character.isHighSurrogate(c) && i + 1 < text.length()) {
                    encoded = text.substring(i, i + 2).getBytes(UTF8);
                    i++;
                }
                bytes.write(encoded, 0, encoded.length);
            }
        }
        CharsetDecoder decoder = UTF8.newDecoder()
                .onMalformedInput(CodingErrorAction.REPORT)
                .onUnmappableCharacter(CodingErrorAction.REPORT);
        try {
            CharBuffer chars = decoder.decode(ByteBuffer.wrap(bytes.toByteArray()));
            return chars.toString();
        } catch (CharacterCodingException e) {
            return null;
        }
    }

    // An asset and its size. A compressed asset has no file descriptor
    // (openFd refuses it): its size is counted through its stream.
    private static final class Asset {
        final String path;
        final long size;

        Asset(String path, long size) {
            this.path = path;
            this.size = size;
        }
    }

    // The file at `path`, else the index.html of a folder at `path`.
    private Asset find(String path) {
        Asset asset = measure(path);
        if (asset == null && !path.endsWith("/index.html") && !path.equals("index.html"))
            asset = measure(path + "/index.html");
        return asset;
    }

    private Asset measure(String path) {
        // An asset stored as it is has a descriptor that knows its length.
        try {
            AssetFileDescriptor fd = assets.openFd(path);
            try {
                long length = fd.getLength();
                if (length >= 0) return new Asset(path, length);
            } finally {
                fd.close();
            }
        } catch (IOException e) {
            // compressed, a folder or missing: the stream tells
        }
        InputStream in = null;
        try {
            in = assets.open(path, AssetManager.ACCESS_STREAMING);
            long size = 0;
            byte[] buffer = new byte[16384];
            for (int read = in.read(buffer); read >= 0; read = in.read(buffer)) size += read;
            return new Asset(path, size);
        } catch (IOException e) {
            return null;
        } finally {
            close(in);
        }
    }

    private WebResourceResponse answer(Asset asset, String range) {
        String mime = mimeType(asset.path);
        Map<String, String> headers = commonHeaders();
        long start = 0;
        long length = asset.size;
        int status = 200;
        String reason = "OK";
        if (range != null) {
            long[] part = byteRange(range, asset.size);
            if (part == UNSATISFIABLE) {
                headers.put("Content-Range", "bytes */" + asset.size);
                headers.put("Content-Length", "0");
                return new WebResourceResponse("text/plain", "UTF-8", 416, "Range Not Satisfiable", headers,
                        new ByteArrayInputStream(new byte[0]));
            }
            if (part != null) {
                start = part[0];
                length = part[1] - part[0] + 1;
                status = 206;
                reason = "Partial Content";
                headers.put("Content-Range", "bytes " + part[0] + "-" + part[1] + "/" + asset.size);
            }
        }
        InputStream body;
        try {
            body = new Part(assets.open(asset.path, AssetManager.ACCESS_STREAMING), start, length);
        } catch (IOException e) {
            return notFound();
        }
        headers.put("Content-Length", Long.toString(length));
        return new WebResourceResponse(mime, isText(mime) ? "UTF-8" : null, status, reason, headers, body);
    }

    private static final long[] UNSATISFIABLE = new long[0];

    // The first and last byte of a single range "bytes=a-b", "bytes=a-" or
    // "bytes=-n" of a file of `size` bytes; UNSATISFIABLE when it starts at
    // or past the end (or asks for the last 0 bytes); null when the header is
    // not one such range, which is answered with the whole file.
    static long[] byteRange(String header, long size) {
        String value = header.trim();
        if (!value.regionMatches(true, 0, "bytes=", 0, 6)) return null;
        value = value.substring(6).trim();
        int dash = value.indexOf('-');
        if (dash < 0 || value.indexOf(',') >= 0) return null;
        String first = value.substring(0, dash).trim();
        String last = value.substring(dash + 1).trim();
        if (first.isEmpty()) {
            long suffix = number(last);
            if (suffix < 0) return null;
            if (suffix == 0 || size == 0) return UNSATISFIABLE;
            return new long[] {Math.max(0, size - suffix), size - 1};
        }
        long from = number(first);
        if (from < 0) return null;
        long to = size - 1;
        if (!last.isEmpty()) {
            to = number(last);
            if (to < 0 || to < from) return null;
        }
        if (from >= size) return UNSATISFIABLE;
        return new long[] {from, Math.min(to, size - 1)};
    }

    // A decimal number of digits only; -1 when not one, a very long one as
    // the largest value.
    private static long number(String digits) {
        if (digits.isEmpty()) return -1;
        for (int i = 0; i < digits.length(); i++) {
            if (digits.charAt(i) < '0' || digits.charAt(i) > '9') return -1;
        }
        if (digits.length() > 18) return Long.MAX_VALUE;
        return Long.parseLong(digits);
    }

    static String mimeType(String path) {
        int slash = path.lastIndexOf('/');
        int dot = path.lastIndexOf('.');
        if (dot <= slash) return "application/octet-stream";
        String type = TYPES.get(path.substring(dot + 1).toLowerCase(Locale.ROOT));
        return type != null ? type : "application/octet-stream";
    }

    private static boolean isText(String mime) {
        return mime.startsWith("text/") || mime.endsWith("+xml") || mime.endsWith("+json")
                || mime.equals("application/json") || mime.equals("application/xml");
    }

    private static Map<String, String> commonHeaders() {
        Map<String, String> headers = new HashMap<String, String>();
        headers.put("Accept-Ranges", "bytes");
        headers.put("Cache-Control", "no-cache");
        return headers;
    }

    private static WebResourceResponse notFound() {
        byte[] body = "Not Found".getBytes(UTF8);
        Map<String, String> headers = commonHeaders();
        headers.put("Content-Length", Integer.toString(body.length));
        return new WebResourceResponse("text/plain", "UTF-8", 404, "Not Found", headers,
                new ByteArrayInputStream(body));
    }

    // A request header by name in any letter case.
    private static String header(Map<String, String> headers, String name) {
        if (headers == null) return null;
        for (Map.Entry<String, String> entry : headers.entrySet()) {
            if (entry.getKey() != null && entry.getKey().equalsIgnoreCase(name)) return entry.getValue();
        }
        return null;
    }

    private static void close(InputStream in) {
        if (in == null) return;
        try {
            in.close();
        } catch (IOException e) {
            // nothing was written; the asset stays as it is
        }
    }

    // `length` bytes of a stream from byte `start` on.
    private static final class Part extends FilterInputStream {
        private long skip;
        private long left;

        Part(InputStream in, long start, long length) {
            super(in);
            this.skip = start;
            this.left = length;
        }

        private boolean seek() throws IOException {
            while (skip > 0) {
                long skipped = in.skip(skip);
                if (skipped <= 0) {
                    if (in.read() < 0) return false;
                    skipped = 1;
                }
                skip -= skipped;
            }
            return true;
        }

        @Override
        public int read() throws IOException {
            if (left <= 0 || !seek()) return -1;
            int b = in.read();
            if (b >= 0) left--;
            return b;
        }

        @Override
        public int read(byte[] buffer, int offset, int count) throws IOException {
            if (count == 0) return 0;
            if (left <= 0 || !seek()) return -1;
            int read = in.read(buffer, offset, (int) Math.min(count, left));
            if (read > 0) left -= read;
            return read;
        }

        @Override
        public long skip(long count) throws IOException {
            byte[] buffer = new byte[8192];
            long done = 0;
            while (done < count) {
                int read = read(buffer, 0, (int) Math.min(buffer.length, count - done));
                if (read < 0) break;
                done += read;
            }
            return done;
        }

        @Override
        public int available() throws IOException {
            return skip > 0 ? 0 : (int) Math.min(left, in.available());
        }

        @Override
        public boolean markSupported() {
            return false;
        }
    }
}
