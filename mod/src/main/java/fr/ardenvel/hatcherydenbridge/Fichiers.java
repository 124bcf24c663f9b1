package fr.ardenvel.hatcherydenbridge;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;

public final class Fichiers {
    private Fichiers() {
    }

    /**
     * Writes the file whole or not at all: the bytes go to the name with ".tmp" appended, which is then
     * moved onto the file. Missing parent folders are created first.
     */
    public static void ecrire(Path chemin, byte[] octets) throws IOException {
        Path dossier = chemin.toAbsolutePath().getParent();
        if (dossier != null && !Files.isDirectory(dossier)) {
            Files.createDirectories(dossier);
        }
        Path provisoire = chemin.resolveSibling(chemin.getFileName() + ".tmp");
        Files.write(provisoire, octets);
        Files.move(provisoire, chemin, StandardCopyOption.REPLACE_EXISTING);
    }
}
