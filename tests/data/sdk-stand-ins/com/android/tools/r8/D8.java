package com.android.tools.r8;

import java.io.ByteArrayOutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.security.MessageDigest;
import java.util.zip.Adler32;

/*
 * Stands in for the dex compiler of the build tools in tests. Next to its jar
 * it records its arguments (each followed by a NUL byte) in d8.args; while a
 * file d8.fail lies there it fails; otherwise it writes a small classes.dex
 * into the folder named by --output (the working folder without one): a
 * valid dex file that holds no class, which dex readers open.
 */
public final class D8 {
    private D8() {}

    // The header (0x70 bytes) and the map list that names it and itself.
    static byte[] emptyDex() throws Exception {
        java.nio.ByteBuffer b = java.nio.ByteBuffer.allocate(0x70 + 28).order(java.nio.ByteOrder.LITTLE_ENDIAN);
        b.put("dex\n035\0".getBytes(StandardCharsets.ISO_8859_1));
        b.putInt(32, b.capacity()).putInt(36, 0x70).putInt(40, 0x12345678).putInt(52, 0x70);
        b.putInt(104, 28).putInt(108, 0x70);
        b.position(0x70);
        b.putInt(2);
        b.putShort((short) 0x0000).putShort((short) 0).putInt(1).putInt(0);
        b.putShort((short) 0x1000).putShort((short) 0).putInt(1).putInt(0x70);
        byte[] dex = b.array();
        MessageDigest sha1 = MessageDigest.getInstance("SHA-1");
        sha1.update(dex, 32, dex.length - 32);
        System.arraycopy(sha1.digest(), 0, dex, 12, 20);
        Adler32 adler = new Adler32();
        adler.update(dex, 12, dex.length - 12);
        long sum = adler.getValue();
        for (int i = 0; i < 4; ++i) dex[8 + i] = (byte) (sum >>> (8 * i));
        return dex;
    }

    public static void main(String[] args) {
        try {
            System.exit(run(args));
        } catch (Exception e) {
            System.err.println("Error: stand-in d8: " + e);
            System.exit(1);
        }
    }

    private static int run(String[] args) throws Exception {
        Path home = Paths.get(D8.class.getProtectionDomain().getCodeSource().getLocation().toURI());
        if (!Files.isDirectory(home)) home = home.getParent();

        ByteArrayOutputStream record = new ByteArrayOutputStream();
        for (String a : args) {
            byte[] bytes = a.getBytes(StandardCharsets.UTF_8);
            record.write(bytes, 0, bytes.length);
            record.write(0);
        }
        Files.write(home.resolve("d8.args"), record.toByteArray());

        if (Files.exists(home.resolve("d8.fail"))) {
            System.err.println("Error: stand-in d8 was told to fail");
            return 1;
        }

        String output = ".";
        for (int i = 0; i < args.length; ++i) {
            if (args[i].equals("--output") && i + 1 < args.length) output = args[++i];
        }
        Path folder = Paths.get(output);
        Files.createDirectories(folder);
        Files.write(folder.resolve("classes.dex"), emptyDex());
        System.out.println("stand-in d8 wrote classes.dex");
        return 0;
    }
}
