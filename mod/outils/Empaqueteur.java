import java.io.IOException;
import java.io.OutputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.time.LocalDateTime;
import java.util.ArrayList;
import java.util.List;
import java.util.TreeSet;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import java.util.zip.ZipEntry;
import java.util.zip.ZipOutputStream;

/**
 * Packs the mod's jar so that the same classes always give the same bytes: the manifest first, then the
 * other entries by name, every one dated alike whatever the files' times or the machine's time zone.
 * The core carries the jar and recognises installed copies by its digest.
 *
 * Usage: java Empaqueteur.java <jar> <folder>
 */
public final class Empaqueteur {
    static final LocalDateTime DATE = LocalDateTime.of(1980, 2, 1, 0, 0);
    static final String MANIFESTE = "META-INF/MANIFEST.MF";

    public static void main(String[] args) throws IOException {
        if (args.length != 2) {
            System.err.println("usage : Empaqueteur <jar> <dossier>");
            System.exit(2);
        }
        Path jar = Paths.get(args[0]);
        Path dossier = Paths.get(args[1]);
        List<String> noms = entrees(dossier);
        Path provisoire = jar.resolveSibling(jar.getFileName() + ".partiel");
        try (OutputStream f = Files.newOutputStream(provisoire); ZipOutputStream zip = new ZipOutputStream(f)) {
            zip.setLevel(9);
            for (String nom : noms) {
                ZipEntry e = new ZipEntry(nom);
                e.setTimeLocal(DATE);
                if (nom.endsWith("/")) {
                    // Folders are stored empty, as the jar tool writes them.
                    e.setMethod(ZipEntry.STORED);
                    e.setSize(0);
                    e.setCompressedSize(0);
                    e.setCrc(0);
                }
                zip.putNextEntry(e);
                if (!nom.endsWith("/")) {
                    Files.copy(dossier.resolve(nom), zip);
                }
                zip.closeEntry();
            }
        }
        Files.move(provisoire, jar, StandardCopyOption.REPLACE_EXISTING);
    }

    // The manifest and its folder first, as jar readers expect; then folders and files by name.
    static List<String> entrees(Path dossier) throws IOException {
        TreeSet<String> tries = new TreeSet<>();
        try (Stream<Path> tout = Files.walk(dossier)) {
            for (Path p : tout.filter(p -> !p.equals(dossier)).collect(Collectors.toList())) {
                String nom = dossier.relativize(p).toString().replace('\\', '/');
                tries.add(Files.isDirectory(p) ? nom + "/" : nom);
            }
        }
        List<String> noms = new ArrayList<>();
        if (tries.remove(MANIFESTE)) {
            tries.remove("META-INF/");
            noms.add("META-INF/");
            noms.add(MANIFESTE);
        }
        noms.addAll(tries);
        return noms;
    }
}
