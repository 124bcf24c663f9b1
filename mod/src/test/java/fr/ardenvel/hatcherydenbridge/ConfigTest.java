package fr.ardenvel.hatcherydenbridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class ConfigTest {
    private static final String DEFAUT = "# HatcheryDen Bridge — réglages facultatifs.\n"
        + "# Les valeurs par défaut conviennent : rien n'est à remplir ici.\n"
        + "# Le port et le chemin de HatcheryDen se trouvent tout seuls.\n"
        + "\n"
        + "# Raconte chaque commande dans logs/latest.log.\n"
        + "debug=false\n"
        + "\n"
        + "# Attente d'une réponse de HatcheryDen déjà ouverte, en millisecondes.\n"
        + "delaiReseauMs=4000\n"
        + "\n"
        + "# Durée de vie des noms gardés pour l'autocomplétion, en minutes.\n"
        + "dureeCacheMinutes=10\n";

    @TempDir
    Path dossier;

    @Test
    void sansFichierLeFichierParDefautEstEcritOctetPourOctet() throws IOException {
        Path f = dossier.resolve("config/sous/hatcherydenbridge.properties");
        Config c = Config.charger(f);
        assertEquals(false, c.debug);
        assertEquals(4000, c.delaiReseauMs);
        assertEquals(10, c.dureeCacheMinutes);
        assertArrayEquals(DEFAUT.getBytes(StandardCharsets.UTF_8), Files.readAllBytes(f));
        assertFalse(Files.exists(f.resolveSibling("hatcherydenbridge.properties.tmp")));
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        "debug=TRUE|true|4000|10",
        "debug=yes|false|4000|10",
        "debug = true  |true|4000|10",
        "delaiReseauMs = 700|false|700|10",
        "delaiReseauMs=60001|false|60000|10",
        "delaiReseauMs=100|false|500|10",
        "delaiReseauMs=-5|false|500|10",
        "delaiReseauMs=vite|false|4000|10",
        "delaiReseauMs=99999999999|false|4000|10",
        "delaiReseauMs=+800|false|800|10",
        "dureeCacheMinutes=99999|false|4000|1440",
        "dureeCacheMinutes=0|false|4000|1",
        "dureeCacheMinutes=|false|4000|10",
        "# dureeCacheMinutes=5|false|4000|10",
        "delaiReseauMs:900|false|900|10",
        "delaiReseauMs=\\u0031000|false|1000|10",
        "delaiReseauMs=\\u00zz|false|4000|10",
    })
    void valeursLuesBornees(String ligne, boolean debug, int delai, int duree) throws IOException {
        Path f = dossier.resolve("hatcherydenbridge.properties");
        byte[] contenu = (ligne + "\n").getBytes(StandardCharsets.UTF_8);
        Files.write(f, contenu);
        Config c = Config.charger(f);
        assertEquals(debug, c.debug);
        assertEquals(delai, c.delaiReseauMs);
        assertEquals(duree, c.dureeCacheMinutes);
        // An existing file is never rewritten, even when its values are wrong.
        assertArrayEquals(contenu, Files.readAllBytes(f));
    }

    @Test
    void leFichierEstLuEnUtf8() throws IOException {
        Path f = dossier.resolve("hatcherydenbridge.properties");
        Files.write(f, "# réglé à la main : «debug» vrai\ndebug=true\n".getBytes(StandardCharsets.UTF_8));
        assertEquals(true, Config.charger(f).debug);
    }

    @Test
    void unDossierImpossibleLaisseLesValeursParDefautSansFichier() throws IOException {
        Path bloque = dossier.resolve("bloque");
        Files.write(bloque, new byte[0]);
        Path f = bloque.resolve("config/hatcherydenbridge.properties");
        Config c = Config.charger(f);
        assertEquals(4000, c.delaiReseauMs);
        assertFalse(Files.exists(f));
    }

    @Test
    void unDossierAuNomDuFichierResteTelQuel() throws IOException {
        Path f = Files.createDirectories(dossier.resolve("hatcherydenbridge.properties"));
        assertEquals(10, Config.charger(f).dureeCacheMinutes);
        assertEquals(true, Files.isDirectory(f));
    }
}
