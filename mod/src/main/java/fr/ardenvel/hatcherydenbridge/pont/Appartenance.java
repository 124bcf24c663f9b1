package fr.ardenvel.hatcherydenbridge.pont;

import java.io.IOException;
import java.nio.file.FileSystems;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;

/**
 * Whether another user of the machine could have written a file: the mod reads the program's
 * discovery file and starts the program it names only when none could. Where files have no Unix
 * owner (Windows), nothing is refused.
 */
public class Appartenance {
    private static final int ECRITURE_AUTRES = 0002;
    private static final int COLLANT = 01000;
    private static final int ROOT = 0;

    /** The game's own user. */
    public static final Appartenance PROCESSUS = new Appartenance(uidDuProcessus());

    // Null where files have no Unix owner; -1 when ours could not be learnt, which no file matches.
    private final Integer uid;

    Appartenance(Integer uid) {
        this.uid = uid;
    }

    /**
     * Why the discovery file is not to be read, or null: it must be this user's and writable by no
     * other, and the folders above it, as named and where it really lies, as the program's.
     */
    public String refusDecouverte(Path fichier) {
        if (uid == null) {
            return null;
        }
        try {
            int proprietaire = (Integer) Files.getAttribute(fichier, "unix:uid");
            int mode = (Integer) Files.getAttribute(fichier, "unix:mode");
            if (proprietaire != uid) {
                return "il appartient à un autre utilisateur";
            }
            if ((mode & ECRITURE_AUTRES) != 0) {
                return "tous les utilisateurs peuvent le modifier";
            }
            // Whoever may write in a folder above could put a folder of theirs in its place.
            String dossier = refusDossiers(fichier.toAbsolutePath().normalize());
            return dossier != null ? dossier : refusDossiers(fichier.toRealPath());
        } catch (IOException | RuntimeException e) {
            return "ses droits ne se lisent pas";
        }
    }

    private String refusDossiers(Path chemin) throws IOException {
        for (Path dossier = chemin.getParent(); dossier != null; dossier = dossier.getParent()) {
            if (!sur(dossier, true)) {
                return "le dossier " + dossier + " appartient à un autre utilisateur ou tous peuvent y écrire";
            }
        }
        return null;
    }

    /**
     * Why the program is not to be started, or null. {@code reel} is its real path (no link): it must
     * be this user's or root's and writable by no other, and so must every folder above it, unless a
     * folder has the sticky bit (as /tmp), where no other user can replace what it holds.
     */
    public String refusProgramme(Path reel) {
        if (uid == null) {
            return null;
        }
        try {
            if (!sur(reel, false)) {
                return "le programme " + reel + " appartient à un autre utilisateur ou tous peuvent le modifier";
            }
            return refusDossiers(reel);
        } catch (IOException | RuntimeException e) {
            return "les droits de " + reel + " ne se lisent pas";
        }
    }

    private boolean sur(Path p, boolean dossier) throws IOException {
        int proprietaire = (Integer) Files.getAttribute(p, "unix:uid");
        int mode = (Integer) Files.getAttribute(p, "unix:mode");
        boolean ecrivable = (mode & ECRITURE_AUTRES) != 0 && !(dossier && (mode & COLLANT) != 0);
        return (proprietaire == uid || proprietaire == ROOT) && !ecrivable;
    }

    // The owner of what this process creates is its user: /proc/self on Linux, else a fresh temporary file.
    private static Integer uidDuProcessus() {
        if (!FileSystems.getDefault().supportedFileAttributeViews().contains("unix")) {
            return null;
        }
        try {
            Path soi = Paths.get("/proc/self");
            if (Files.isDirectory(soi)) {
                return (Integer) Files.getAttribute(soi, "unix:uid");
            }
            Path essai = Files.createTempFile("hatcheryden-", ".uid");
            try {
                return (Integer) Files.getAttribute(essai, "unix:uid");
            } finally {
                Files.deleteIfExists(essai);
            }
        } catch (IOException | RuntimeException e) {
            return -1;
        }
    }
}
