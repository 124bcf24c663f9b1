package fr.ardenvel.hatcherydenbridge.pont;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.nio.ByteOrder;
import java.nio.charset.StandardCharsets;
import java.nio.file.FileSystems;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Map;

/**
 * Whether another user of the machine could have written a file: the mod reads the program's
 * discovery file and starts the program it names only when none could. The rules are the program's
 * own for its folders. Where files have no Unix owner (Windows), nothing is refused.
 */
public class Appartenance {
    private static final int ECRITURE_AUTRES = 0002;
    private static final int ECRITURE_GROUPE = 0020;
    private static final int COLLANT = 01000;
    private static final int ROOT = 0;

    private static final Path TABLES_SYSTEME = Paths.get("/proc/net");
    // The kernel's socket tables; the program's bridge listens on IPv4, another user's socket may be IPv6.
    private static final String[] TABLES = {"tcp", "tcp6"};
    private static final String ECOUTE = "0A";
    private static final String OUVERTURE = "03";
    private static final byte[] BOUCLAGE = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, (byte) 0xFF, (byte) 0xFF, 127, 0, 0, 1};
    private static final byte[] TOUTES_IPV4 = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, (byte) 0xFF, (byte) 0xFF, 0, 0, 0, 0};

    /** The game's own user; after the constants it is built with. */
    public static final Appartenance PROCESSUS = duProcessus();

    // Null where files have no Unix owner; -1 when ours could not be learnt, which no file matches.
    private final Integer uid;
    // The user's own group: its members may write where the user may.
    private final int gid;
    private final Path tables;

    Appartenance(Integer uid, int gid, Path tables) {
        this.uid = uid;
        this.gid = gid;
        this.tables = tables;
    }

    Appartenance(Integer uid, int gid) {
        this(uid, gid, TABLES_SYSTEME);
    }

    /** Another user of the game's group, for tests. */
    Appartenance(Integer uid) {
        this(uid, PROCESSUS.gid);
    }

    /**
     * Who listens where a connection to 127.0.0.1:{@code port} arrives: the inodes of those sockets,
     * which must all be this user's. Once the program has ended, another user may listen on its old
     * port and play the program to a mod that reads its old discovery file. Null where the kernel
     * shows no socket table (not Linux): nothing is known, nothing refused.
     */
    public String ecouteur(int port) throws IOException {
        if (uid == null) {
            return null;
        }
        StringBuilder inodes = new StringBuilder();
        boolean lue = false;
        for (String nom : TABLES) {
            List<String[]> ecoutes;
            try {
                ecoutes = lireEcoutes(tables.resolve(nom));
            } catch (IOException | RuntimeException e) {
                continue;
            }
            lue = true;
            for (String[] champs : ecoutes) {
                byte[] local = ECOUTE.equals(champs[3]) ? lireBout(champs[1]) : null;
                if (local == null || !recoitLeBouclage(local, port)) {
                    continue;
                }
                if (!champs[7].equals(Integer.toString(uid))) {
                    throw new IOException("le port " + port + " est tenu par un autre utilisateur");
                }
                inodes.append(champs[9]).append(' ');
            }
        }
        if (!lue) {
            return null;
        }
        if (inodes.length() == 0) {
            throw new IOException("aucun programme de ce compte n'écoute sur le port " + port);
        }
        return inodes.toString();
    }

    // The table's lines up to the end of its listening sockets, which the kernel prints before all
    // the others: the rest (every connection and every closing one, thousands on a busy machine) is
    // never asked for, so the kernel never writes it. Past the header, a line of another state than
    // listening (or, on old kernels, a connection still being opened under its listener) ends them.
    private static List<String[]> lireEcoutes(Path table) throws IOException {
        List<String[]> lignes = new ArrayList<>();
        try (BufferedReader lecteur = new BufferedReader(
                 new InputStreamReader(Files.newInputStream(table), StandardCharsets.US_ASCII))) {
            lecteur.readLine();
            for (String ligne; (ligne = lecteur.readLine()) != null; ) {
                String[] champs = ligne.trim().split(" +");
                if (champs.length < 10) {
                    continue;
                }
                if (!ECOUTE.equals(champs[3]) && !OUVERTURE.equals(champs[3])) {
                    break;
                }
                lignes.add(champs);
            }
        }
        return lignes;
    }

    // A socket listening on 127.0.0.1, on every IPv4 address, or on every address (IPv6 open to
    // IPv4), at that port.
    private static boolean recoitLeBouclage(byte[] bout, int port) {
        if (((bout[16] & 0xFF) << 8 | (bout[17] & 0xFF)) != port) {
            return false;
        }
        byte[] adresse = Arrays.copyOf(bout, 16);
        return Arrays.equals(adresse, BOUCLAGE) || Arrays.equals(adresse, TOUTES_IPV4)
            || Arrays.equals(adresse, new byte[16]);
    }

    // "0100007F:1F90" or 32 digits and a port: each 32-bit word as the kernel printed it, its bytes
    // in the machine's order. An IPv4 address comes out IPv6-mapped; the port in the last two bytes.
    static byte[] lireBout(String texte) {
        int deuxPoints = texte.indexOf(':');
        if (deuxPoints < 0 || texte.length() - deuxPoints - 1 != 4) {
            return null;
        }
        String adresse = texte.substring(0, deuxPoints);
        if (adresse.length() != 8 && adresse.length() != 32) {
            return null;
        }
        byte[] bout = new byte[18];
        int debut = 0;
        if (adresse.length() == 8) {
            bout[10] = (byte) 0xFF;
            bout[11] = (byte) 0xFF;
            debut = 12;
        }
        boolean petitBout = ByteOrder.nativeOrder() == ByteOrder.LITTLE_ENDIAN;
        try {
            for (int i = 0; i < adresse.length() / 8; i++) {
                long mot = Long.parseLong(adresse.substring(8 * i, 8 * i + 8), 16);
                for (int k = 0; k < 4; k++) {
                    int decalage = petitBout ? 8 * k : 8 * (3 - k);
                    bout[debut + 4 * i + k] = (byte) (mot >> decalage);
                }
            }
            int port = Integer.parseInt(texte.substring(deuxPoints + 1), 16);
            bout[16] = (byte) (port >> 8);
            bout[17] = (byte) port;
        } catch (NumberFormatException e) {
            return null;
        }
        return bout;
    }

    /**
     * Why the discovery file is not to be read, or null: it must be this user's and writable by no
     * other, in a folder of this user's that no other may write, and the folders above, as named and
     * where it really lies, this user's or root's and closed to others but with the sticky bit.
     */
    public String refusDecouverte(Path fichier) {
        if (uid == null) {
            return null;
        }
        try {
            Droits droits = droits(fichier);
            if (droits.uid != uid) {
                return "il appartient à un autre utilisateur";
            }
            if (modifiableParDAutres(droits)) {
                return "d'autres utilisateurs peuvent le modifier";
            }
            // Whoever may write in a folder above could put a folder of theirs in its place.
            String dossier = refusDossiers(fichier.toAbsolutePath().normalize(), true);
            return dossier != null ? dossier : refusDossiers(fichier.toRealPath(), true);
        } catch (IOException | RuntimeException e) {
            return "ses droits ne se lisent pas";
        }
    }

    // `programme`: the first folder holds the program's own files and must be this user's.
    private String refusDossiers(Path chemin, boolean programme) throws IOException {
        boolean premier = programme;
        for (Path dossier = chemin.getParent(); dossier != null; dossier = dossier.getParent()) {
            Droits droits = droits(dossier);
            if (droits.uid != uid && (premier || droits.uid != ROOT)) {
                return "le dossier " + dossier + " appartient à un autre utilisateur";
            }
            boolean collant = !premier && (droits.mode & COLLANT) != 0;
            if (modifiableParDAutres(droits) && !collant) {
                return "d'autres utilisateurs peuvent écrire dans le dossier " + dossier;
            }
            premier = false;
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
            Droits droits = droits(reel);
            if (droits.uid != uid && droits.uid != ROOT) {
                return "le programme " + reel + " appartient à un autre utilisateur";
            }
            if (modifiableParDAutres(droits)) {
                return "d'autres utilisateurs peuvent modifier le programme " + reel;
            }
            return refusDossiers(reel, false);
        } catch (IOException | RuntimeException e) {
            return "les droits de " + reel + " ne se lisent pas";
        }
    }

    // A path's owner, group and mode, read together (through a link, as every check here reads).
    private static final class Droits {
        final int uid;
        final int gid;
        final int mode;

        Droits(Map<String, Object> attributs) {
            uid = (Integer) attributs.get("uid");
            gid = (Integer) attributs.get("gid");
            mode = (Integer) attributs.get("mode");
        }
    }

    private static Droits droits(Path p) throws IOException {
        return new Droits(Files.readAttributes(p, "unix:uid,gid,mode"));
    }

    // Others' write right, or the group's when the group is not this user's own.
    private boolean modifiableParDAutres(Droits droits) {
        return (droits.mode & ECRITURE_AUTRES) != 0 || ((droits.mode & ECRITURE_GROUPE) != 0 && droits.gid != gid);
    }

    // The owner and group of what this process creates: /proc/self on Linux, else a fresh temporary file.
    private static Appartenance duProcessus() {
        if (!FileSystems.getDefault().supportedFileAttributeViews().contains("unix")) {
            return new Appartenance(null, -1);
        }
        try {
            Path soi = Paths.get("/proc/self");
            if (Files.isDirectory(soi)) {
                Droits droits = droits(soi);
                return new Appartenance(droits.uid, droits.gid);
            }
            Path essai = Files.createTempFile("hatcheryden-", ".uid");
            try {
                Droits droits = droits(essai);
                return new Appartenance(droits.uid, droits.gid);
            } finally {
                Files.deleteIfExists(essai);
            }
        } catch (IOException | RuntimeException e) {
            return new Appartenance(-1, -1);
        }
    }
}
