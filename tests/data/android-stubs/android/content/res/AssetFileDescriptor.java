package android.content.res;

public class AssetFileDescriptor {
    public long getLength() { return 0; }
    public void close() throws java.io.IOException {}
}
