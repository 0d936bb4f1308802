package com.android.tools.r8;

import java.io.ByteArrayOutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;

/*
 * Stands in for the dex compiler of the build tools in tests. Next to its jar
 * it records its arguments (each followed by a NUL byte) in d8.args; while a
 * file d8.fail lies there it fails; otherwise it writes a small classes.dex
 * into the folder named by --output (the working folder without one).
 */
public final class D8 {
    private D8() {}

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
        byte[] dex = "dex\n035\0stand-in".getBytes(StandardCharsets.ISO_8859_1);
        Files.write(folder.resolve("classes.dex"), dex);
        System.out.println("stand-in d8 wrote classes.dex");
        return 0;
    }
}
