package lwtest;

import android.content.res.AssetManager;
import android.net.Uri;
import android.webkit.WebResourceRequest;
import android.webkit.WebResourceResponse;
import com.example.game.LinkRouter;
import com.example.game.LocalContent;

import java.io.BufferedReader;
import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.util.Base64;
import java.util.HashMap;
import java.util.Map;
import java.util.TreeMap;

// Runs the generated classes for the tests, one request a line on standard
// input, one JSON answer a line on standard output:
//   serve <TAB> url <TAB> range header (may be empty)
//   route <TAB> home address <TAB> 0|1 other sites in the browser <TAB> 0|1 main frame <TAB> url
//   fallback <TAB> intent uri
// Arguments: the assets folder, then the names of assets stored compressed.
public final class Probe {
    public static void main(String[] args) throws IOException {
        AssetManager assets = new AssetManager(new File(args[0]));
        for (int i = 1; i < args.length; i++) assets.compressed(args[i]);
        LocalContent server = new LocalContent(assets);
        PrintStream out = new PrintStream(System.out, true, "UTF-8");
        BufferedReader in = new BufferedReader(new InputStreamReader(System.in, StandardCharsets.UTF_8));
        for (String line = in.readLine(); line != null; line = in.readLine()) {
            String[] f = line.split("\t", -1);
            try {
                if (f[0].equals("serve")) {
                    Map<String, String> headers = new HashMap<String, String>();
                    if (f.length > 2 && !f[2].isEmpty()) headers.put("Range", f[2]);
                    out.println(json(server.serve(request("GET", f[1], headers))));
                } else if (f[0].equals("route")) {
                    LinkRouter router = new LinkRouter(f[1], f[2].equals("1"));
                    out.println("{\"route\":" + router.route(f[4], f[3].equals("1")) + "}");
                } else if (f[0].equals("fallback")) {
                    String url = LinkRouter.fallbackUrl(f[1]);
                    out.println("{\"fallback\":" + (url == null ? "null" : quote(url)) + "}");
                } else {
                    out.println("{\"error\":" + quote("unknown command " + f[0]) + "}");
                }
            } catch (RuntimeException e) {
                out.println("{\"error\":" + quote(e.toString()) + "}");
            }
        }
    }

    static WebResourceRequest request(final String method, final String url, final Map<String, String> headers) {
        return new WebResourceRequest() {
            public Uri getUrl() { return Uri.parse(url); }
            public boolean isForMainFrame() { return false; }
            public boolean hasGesture() { return false; }
            public String getMethod() { return method; }
            public Map<String, String> getRequestHeaders() { return headers; }
        };
    }

    static byte[] readAll(InputStream in) throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        byte[] buffer = new byte[7];  // small, so reads end inside ranges
        for (int n = in.read(buffer); n >= 0; n = in.read(buffer)) bytes.write(buffer, 0, n);
        in.close();
        return bytes.toByteArray();
    }

    static String json(WebResourceResponse r) {
        if (r == null) return "{\"null\":true}";
        StringBuilder s = new StringBuilder("{");
        s.append("\"status\":").append(r.getStatusCode());
        s.append(",\"reason\":").append(quote(r.getReasonPhrase()));
        s.append(",\"mime\":").append(quote(r.getMimeType()));
        s.append(",\"encoding\":").append(r.getEncoding() == null ? "null" : quote(r.getEncoding()));
        s.append(",\"headers\":{");
        boolean first = true;
        Map<String, String> headers = r.getResponseHeaders() == null ? new TreeMap<String, String>()
                : new TreeMap<String, String>(r.getResponseHeaders());
        for (Map.Entry<String, String> e : headers.entrySet()) {
            if (!first) s.append(',');
            first = false;
            s.append(quote(e.getKey())).append(':').append(quote(e.getValue()));
        }
        s.append("}");
        try {
            byte[] body = r.getData() == null ? new byte[0] : readAll(r.getData());
            s.append(",\"body\":").append(quote(Base64.getEncoder().encodeToString(body)));
        } catch (IOException e) {
            s.append(",\"bodyError\":").append(quote(e.toString()));
        }
        return s.append("}").toString();
    }

    static String quote(String text) {
        if (text == null) return "null";
        StringBuilder s = new StringBuilder("\"");
        for (char c : text.toCharArray()) {
            if (c == '"' || c == '\\') s.append('\\').append(c);
            else if (c < 0x20) s.append(String.format("\\u%04x", (int) c));
            else s.append(c);
        }
        return s.append('"').toString();
    }
}
