package fr.ardenvel.hatcherydenbridge;

import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.io.Reader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Locale;
import java.util.Properties;

/** The optional settings of hatcherydenbridge.properties, read once at start-up. */
public final class Config {
    public static final String FICHIER = "hatcherydenbridge.properties";

    public static final boolean DEBUG_DEFAUT = false;
    public static final int DELAI_RESEAU_DEFAUT = 4000;
    public static final int DELAI_RESEAU_MIN = 500;
    public static final int DELAI_RESEAU_MAX = 60000;
    public static final int DUREE_CACHE_DEFAUT = 10;
    public static final int DUREE_CACHE_MIN = 1;
    public static final int DUREE_CACHE_MAX = 1440;

    public final boolean debug;
    public final int delaiReseauMs;
    public final int dureeCacheMinutes;

    public Config(boolean debug, int delaiReseauMs, int dureeCacheMinutes) {
        this.debug = debug;
        this.delaiReseauMs = delaiReseauMs;
        this.dureeCacheMinutes = dureeCacheMinutes;
    }

    public static Config parDefaut() {
        return new Config(DEBUG_DEFAUT, DELAI_RESEAU_DEFAUT, DUREE_CACHE_DEFAUT);
    }

    /**
     * The settings of {@code fichier}; a missing file is created with the defaults. An existing file is
     * never rewritten, and nothing here is ever reported: a bad file leaves the defaults in force.
     */
    public static Config charger(Path fichier) {
        Properties p = new Properties();
        boolean existe = Files.exists(fichier);
        if (Files.isRegularFile(fichier)) {
            try (InputStream in = Files.newInputStream(fichier);
                 Reader r = new InputStreamReader(in, StandardCharsets.UTF_8)) {
                p.load(r);
            } catch (IOException | RuntimeException e) {
                p = new Properties();
            }
        }
        Config c = new Config(
            "true".equalsIgnoreCase(p.getProperty("debug", "false").trim()),
            entier(p, "delaiReseauMs", DELAI_RESEAU_DEFAUT, DELAI_RESEAU_MIN, DELAI_RESEAU_MAX),
            entier(p, "dureeCacheMinutes", DUREE_CACHE_DEFAUT, DUREE_CACHE_MIN, DUREE_CACHE_MAX));
        // Only a missing file is written: a folder or anything else under that name stays as it is.
        if (!existe) {
            try {
                Fichiers.ecrire(fichier, c.texte().getBytes(StandardCharsets.UTF_8));
            } catch (IOException | RuntimeException e) {
                // The defaults are in force anyway.
            }
        }
        return c;
    }

    private static int entier(Properties p, String cle, int defaut, int min, int max) {
        try {
            int v = Integer.parseInt(p.getProperty(cle, Integer.toString(defaut)).trim());
            return Math.max(min, Math.min(max, v));
        } catch (NumberFormatException e) {
            return defaut;
        }
    }

    /** The file as the mod writes it, twelve lines. */
    public String texte() {
        return "# HatcheryDen Bridge — réglages facultatifs.\n"
            + "# Les valeurs par défaut conviennent : rien n'est à remplir ici.\n"
            + "# Le port et le chemin de HatcheryDen se trouvent tout seuls.\n"
            + "\n"
            + "# Raconte chaque commande dans logs/latest.log.\n"
            + "debug=" + Boolean.toString(debug).toLowerCase(Locale.ROOT) + "\n"
            + "\n"
            + "# Attente d'une réponse de HatcheryDen déjà ouverte, en millisecondes.\n"
            + "delaiReseauMs=" + delaiReseauMs + "\n"
            + "\n"
            + "# Durée de vie des noms gardés pour l'autocomplétion, en minutes.\n"
            + "dureeCacheMinutes=" + dureeCacheMinutes + "\n";
    }
}
