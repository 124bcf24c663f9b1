package fr.ardenvel.hatcherydenbridge.pont;

import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import fr.ardenvel.hatcherydenbridge.Journal;
import fr.ardenvel.hatcherydenbridge.Json;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.attribute.BasicFileAttributes;
import java.util.Locale;
import java.util.Objects;
import java.util.function.Function;

/** What the program's discovery file says: where its bridge listens and the token it wants. */
public final class Decouverte {
    public static final String IDENTIFIANT = "fr.ardenvel.curioledger";
    public static final String FICHIER = "pont-minecraft.json";
    public static final int PROTOCOLE = 1;
    /** A test or a launcher can name the file itself. */
    public static final String PROPRIETE = "hatcheryden.decouverte";
    static final int TAILLE_MAX = 65536;

    public final int protocole;
    public final int port;
    public final String jeton;
    public final String exe;

    public Decouverte(int protocole, int port, String jeton, String exe) {
        this.protocole = protocole;
        this.port = port;
        this.jeton = jeton;
        this.exe = exe;
    }

    /**
     * Whether the file names a bridge to ask. The file a program leaves at a clean exit names none, only
     * the executable to start it again.
     */
    public boolean enMarche() {
        return port >= 1024 && port <= 65535 && !jeton.isEmpty();
    }

    /** Where the program writes its discovery file; null when the user's folders cannot be told. */
    public static Path chemin() {
        return chemin(System::getProperty, System::getenv);
    }

    static Path chemin(Function<String, String> propriete, Function<String, String> environnement) {
        String impose = propriete.apply(PROPRIETE);
        if (impose != null && !impose.isEmpty()) {
            return Paths.get(impose);
        }
        String systeme = valeur(propriete.apply("os.name")).toLowerCase(Locale.ROOT);
        Path base;
        if (systeme.contains("win")) {
            String appdata = valeur(environnement.apply("APPDATA"));
            base = appdata.isEmpty() ? Paths.get(valeur(propriete.apply("user.home")), "AppData", "Roaming")
                : Paths.get(appdata);
        } else if (systeme.contains("mac")) {
            base = Paths.get(valeur(propriete.apply("user.home")), "Library", "Application Support");
        } else {
            base = dossierItinerantUnix(propriete, environnement);
            if (base == null) {
                return null;
            }
        }
        return base.resolve(IDENTIFIANT).resolve(FICHIER);
    }

    // The program's own rule on Linux, variable for variable: APPDATA, then XDG_CONFIG_HOME, then
    // HOME/.config, each only when it is an absolute path. The game's "user.home" stands in for HOME
    // only when HOME is not usable.
    private static Path dossierItinerantUnix(Function<String, String> propriete,
        Function<String, String> environnement) {
        String appdata = valeur(environnement.apply("APPDATA"));
        if (appdata.startsWith("/")) {
            return Paths.get(appdata);
        }
        String xdg = valeur(environnement.apply("XDG_CONFIG_HOME"));
        if (xdg.startsWith("/")) {
            return Paths.get(xdg);
        }
        String maison = valeur(environnement.apply("HOME"));
        if (!maison.startsWith("/")) {
            maison = valeur(propriete.apply("user.home"));
        }
        return maison.startsWith("/") ? Paths.get(maison, ".config") : null;
    }

    /** The file read and accepted, or null. */
    public static Decouverte lire() {
        try {
            Path chemin = chemin();
            return chemin == null ? null : lire(chemin);
        } catch (InvalidPathException e) {
            return null;
        }
    }

    /**
     * The file read and accepted, or null: never one that another user could have written. One with
     * neither port nor token is a program that has stopped: accepted, not {@link #enMarche}.
     */
    public static Decouverte lire(Path chemin) {
        return lire(chemin, Appartenance.PROCESSUS);
    }

    static Decouverte lire(Path chemin, Appartenance appartenance) {
        try {
            BasicFileAttributes attributs = Files.readAttributes(chemin, BasicFileAttributes.class);
            if (!attributs.isRegularFile() || attributs.size() > TAILLE_MAX) {
                return null;
            }
            // Another user who could write it could name any program for the mod to start.
            Object avant = attributs.fileKey();
            String refus = appartenance.refusDecouverte(chemin);
            if (refus != null) {
                signalerUneFois("Fichier de découverte " + chemin + " ignoré : " + refus + ".");
                return null;
            }
            byte[] octets = lireAuPlus(chemin, TAILLE_MAX);
            // Replaced while it was read: what was read is not what was judged.
            if (!Objects.equals(avant, Files.readAttributes(chemin, BasicFileAttributes.class).fileKey())) {
                return null;
            }
            JsonObject o = Json.objet(new String(octets, StandardCharsets.UTF_8));
            if (o == null) {
                return null;
            }
            Decouverte d = new Decouverte(entier(o, "protocole"), entier(o, "port"), texte(o, "jeton"), texte(o, "exe"));
            boolean arrete = d.port == 0 && d.jeton.isEmpty();
            return arrete || d.enMarche() ? d : null;
        } catch (IOException | RuntimeException e) {
            return null;
        }
    }

    private static String dernierRefus;

    // The file is read again every few hundred milliseconds while the mod waits for the program: the
    // log says a refusal once, and again only when it changes.
    private static synchronized void signalerUneFois(String refus) {
        if (!refus.equals(dernierRefus)) {
            dernierRefus = refus;
            Journal.info(refus);
        }
    }

    // The file may grow between the size check and the read.
    private static byte[] lireAuPlus(Path chemin, int max) throws IOException {
        try (InputStream in = Files.newInputStream(chemin)) {
            ByteArrayOutputStream sortie = new ByteArrayOutputStream();
            byte[] tampon = new byte[8192];
            int n;
            while ((n = in.read(tampon)) > 0) {
                sortie.write(tampon, 0, n);
                if (sortie.size() > max) {
                    throw new IOException("fichier de découverte trop long");
                }
            }
            return sortie.toByteArray();
        }
    }

    // Absent reads as 0; anything Gson cannot read as an int refuses the file.
    private static int entier(JsonObject o, String cle) {
        JsonElement e = o.get(cle);
        return e == null ? 0 : e.getAsInt();
    }

    private static String texte(JsonObject o, String cle) {
        JsonElement e = o.get(cle);
        return e == null ? "" : e.getAsString();
    }

    private static String valeur(String s) {
        return s == null ? "" : s;
    }
}
