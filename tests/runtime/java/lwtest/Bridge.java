package lwtest;

import android.content.res.AssetManager;
import android.webkit.WebResourceResponse;
import com.example.game.LocalContent;
import com.sun.net.httpserver.HttpExchange;
import com.sun.net.httpserver.HttpServer;

import java.io.File;
import java.io.IOException;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

// Puts the generated LocalContent behind an HTTP server on 127.0.0.1, as the
// web view puts it behind its requests: http://127.0.0.1:<port>/assets/X is
// asked as https://appassets.androidplatform.net/assets/X, with the method
// and the request's headers (Range among them), and the answer is written
// back as it is (status, reason, headers, the body's own bytes). The type
// gets the encoding as its charset, as the web view does.
// Arguments: the assets folder, "range" or "no-range" (the second drops every
// Range header and every Accept-Ranges answer, as from a server that answers
// each request with the whole file), then the
// names of assets stored compressed. Prints "port <n>" once it listens.
public final class Bridge {
    public static void main(String[] args) throws IOException {
        AssetManager assets = new AssetManager(new File(args[0]));
        final boolean ranges = args[1].equals("range");
        for (int i = 2; i < args.length; i++) assets.compressed(args[i]);
        final LocalContent server = new LocalContent(assets);
        HttpServer http = HttpServer.create(new InetSocketAddress(InetAddress.getLoopbackAddress(), 0), 0);
        http.createContext("/", exchange -> {
            try {
                answer(server, ranges, exchange);
            } catch (RuntimeException e) {
                System.err.println(e);
                e.printStackTrace();
                exchange.sendResponseHeaders(500, -1);
            } finally {
                exchange.close();
            }
        });
        http.start();
        System.out.println("port " + http.getAddress().getPort());
        System.out.flush();
        // Runs until standard input closes.
        while (System.in.read() >= 0) {
        }
        http.stop(0);
        System.exit(0);
    }

    static void answer(LocalContent server, boolean ranges, HttpExchange exchange) throws IOException {
        String path = exchange.getRequestURI().getRawPath();
        String query = exchange.getRequestURI().getRawQuery();
        String url = "https://appassets.androidplatform.net" + path + (query != null ? "?" + query : "");
        Map<String, String> headers = new HashMap<String, String>();
        for (Map.Entry<String, List<String>> e : exchange.getRequestHeaders().entrySet()) {
            if (!ranges && e.getKey().equalsIgnoreCase("Range")) continue;
            headers.put(e.getKey(), e.getValue().get(0));
        }
        WebResourceResponse r = server.serve(Probe.request(exchange.getRequestMethod(), url, headers));
        if (r == null) {
            // The web view would go to the network for it; here nothing is there.
            exchange.sendResponseHeaders(502, -1);
            return;
        }
        byte[] body = r.getData() == null ? new byte[0] : Probe.readAll(r.getData());
        for (Map.Entry<String, String> e : r.getResponseHeaders().entrySet()) {
            if (!ranges && e.getKey().equalsIgnoreCase("Accept-Ranges")) continue;
            if (!e.getKey().equalsIgnoreCase("Content-Length")) exchange.getResponseHeaders().set(e.getKey(), e.getValue());
        }
        String length = r.getResponseHeaders().get("Content-Length");
        if (length == null || Long.parseLong(length) != body.length)
            throw new IllegalStateException(url + ": Content-Length " + length + " but " + body.length + " bytes");
        String type = r.getMimeType() + (r.getEncoding() != null ? "; charset=" + r.getEncoding() : "");
        exchange.getResponseHeaders().set("Content-Type", type);
        boolean head = exchange.getRequestMethod().equals("HEAD");
        exchange.sendResponseHeaders(r.getStatusCode(), head || body.length == 0 ? -1 : body.length);
        if (!head && body.length > 0) {
            OutputStream out = exchange.getResponseBody();
            out.write(body);
            out.close();
        }
    }
}
