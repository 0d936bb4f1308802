package android.content.res;

import java.io.ByteArrayInputStream;
import java.io.File;
import java.io.FileInputStream;
import java.io.FileNotFoundException;
import java.io.FilterInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.util.HashSet;
import java.util.Set;

// The assets of a folder on disk. Names are joined to the folder as they
// come, unchecked, so a name that leaves the folder reaches the file there:
// what keeps the page inside the assets is the caller's business. A name
// ends at a NUL character, as a C string in native code does.
public final class AssetManager {
    public static final int ACCESS_UNKNOWN = 0;
    public static final int ACCESS_RANDOM = 1;
    public static final int ACCESS_STREAMING = 2;
    public static final int ACCESS_BUFFER = 3;

    private final File root;
    private final Set<String> compressed = new HashSet<String>();

    public AssetManager(File root) {
        this.root = root;
    }

    // Marks an asset as stored compressed in the package.
    public void compressed(String name) {
        compressed.add(name);
    }

    public InputStream open(String fileName) throws IOException {
        return open(fileName, ACCESS_STREAMING);
    }

    private File file(String fileName) {
        int nul = fileName.indexOf('\0');
        return new File(root, nul >= 0 ? fileName.substring(0, nul) : fileName);
    }

    public InputStream open(String fileName, int accessMode) throws IOException {
        File file = file(fileName);
        if (!file.isFile()) throw new FileNotFoundException(fileName);
        if (!compressed.contains(fileName)) return new FileInputStream(file);
        // A compressed asset's stream: forward only, its length unknown.
        return new FilterInputStream(new ByteArrayInputStream(Files.readAllBytes(file.toPath()))) {
            @Override
            public long skip(long n) throws IOException {
                long done = 0;
                while (done < n && read() >= 0) done++;
                return done;
            }

            @Override
            public int available() {
                return 0;
            }
        };
    }

    public AssetFileDescriptor openFd(String fileName) throws IOException {
        File file = file(fileName);
        if (!file.isFile()) throw new FileNotFoundException(fileName);
        if (compressed.contains(fileName))
            throw new FileNotFoundException("This file can not be opened as a file descriptor; it is probably compressed");
        return new AssetFileDescriptor(file.length());
    }

    public String[] list(String path) throws IOException {
        String[] names = file(path).list();
        return names != null ? names : new String[0];
    }
}
