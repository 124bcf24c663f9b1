package fr.ardenvel.hatcherydenbridge.pont;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import com.google.gson.JsonArray;
import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import fr.ardenvel.hatcherydenbridge.Json;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Arrays;
import java.util.HashMap;
import java.util.Map;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class DecouverteTest {
    @TempDir
    Path dossier;

    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', nullValues = "-", value = {
        "propriété imposée|/tmp/essai.json|Linux|-|-|/tmp/essai.json",
        "Windows avec APPDATA|-|Windows 10|C:/Roaming|-|C:/Roaming/fr.ardenvel.curioledger/pont-minecraft.json",
        "Windows sans APPDATA|-|Windows 10|''|-|/home/joueur/AppData/Roaming/fr.ardenvel.curioledger/pont-minecraft.json",
        "macOS|-|Mac OS X|-|-|/home/joueur/Library/Application Support/fr.ardenvel.curioledger/pont-minecraft.json",
    })
    void cheminDuFichierDeDecouverte(String cas, String impose, String systeme, String appdata, String xdg,
        String attendu) {
        Map<String, String> proprietes = new HashMap<>();
        proprietes.put("hatcheryden.decouverte", impose);
        proprietes.put("os.name", systeme);
        proprietes.put("user.home", "/home/joueur");
        Map<String, String> env = new HashMap<>();
        env.put("APPDATA", appdata);
        env.put("XDG_CONFIG_HOME", xdg);
        assertEquals(Paths.get(attendu), Decouverte.chemin(proprietes::get, env::get));
    }

    // The same table as the core's: the file is looked for exactly where the program writes it.
    @Test
    void surLinuxLeDossierEstCeluiOuLeProgrammeEcrit() throws IOException {
        Path table = Paths.get(System.getProperty("hatcheryden.fixtures"), "dossier-decouverte.json");
        JsonArray cas = Json.objet(new String(Files.readAllBytes(table), StandardCharsets.UTF_8)).getAsJsonArray("cas");
        assertTrue(cas.size() > 0);
        for (JsonElement e : cas) {
            JsonObject c = e.getAsJsonObject();
            Map<String, String> env = new HashMap<>();
            for (Map.Entry<String, JsonElement> v : c.getAsJsonObject("env").entrySet()) {
                env.put(v.getKey(), v.getValue().getAsString());
            }
            Map<String, String> proprietes = new HashMap<>();
            proprietes.put("os.name", "Linux");
            JsonElement chemin = c.get("chemin");
            assertEquals(chemin.isJsonNull() ? null : Paths.get(chemin.getAsString()),
                Decouverte.chemin(proprietes::get, env::get), c.get("nom").getAsString());
        }
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        "complet|{\"exe\":\"/opt/hatcheryden\",\"jeton\":\"abc\",\"pid\":4,\"port\":8790,\"protocole\":1}|1 8790 abc /opt/hatcheryden",
        "port 65535 sans protocole ni exe|{\"port\":65535,\"jeton\":\"abc\"}|0 65535 abc ",
        "port 1024|{\"port\":1024,\"jeton\":\"abc\"}|0 1024 abc ",
        "port 80|{\"port\":80,\"jeton\":\"abc\"}|refusé",
        "port 65536|{\"port\":65536,\"jeton\":\"abc\"}|refusé",
        "sans port|{\"jeton\":\"abc\"}|refusé",
        "jeton vide|{\"port\":8790,\"jeton\":\"\"}|refusé",
        "sans jeton|{\"port\":8790}|refusé",
        "jeton objet|{\"port\":8790,\"jeton\":{}}|refusé",
        "port texte illisible|{\"port\":\"huit\",\"jeton\":\"abc\"}|refusé",
        "exe nul|{\"port\":8790,\"jeton\":\"abc\",\"exe\":null}|refusé",
        "pas un objet|[8790]|refusé",
        "pas du JSON|port=8790|refusé",
        "vide|''|refusé",
        "laissé par une fin propre|{\"exe\":\"/opt/hatcheryden\",\"protocole\":1,\"version\":\"0.47.0\"}|arrêté 1 0  /opt/hatcheryden",
        "arrêté, port 0 et jeton vide|{\"exe\":\"/opt/hatcheryden\",\"jeton\":\"\",\"port\":0}|arrêté 0 0  /opt/hatcheryden",
        "objet vide|{}|arrêté 0 0",
        "arrêté, exe nul|{\"exe\":null,\"protocole\":1}|refusé",
        "arrêté, exe objet|{\"exe\":{},\"protocole\":1}|refusé",
        "arrêté, protocole illisible|{\"exe\":\"/opt/hatcheryden\",\"protocole\":\"un\"}|refusé",
        "port 0 avec un jeton|{\"port\":0,\"jeton\":\"abc\"}|refusé",
    })
    void lectureDuFichier(String cas, String contenu, String attendu) throws IOException {
        Path f = dossier.resolve("pont-minecraft.json");
        Files.write(f, contenu.getBytes(StandardCharsets.UTF_8));
        Decouverte d = Decouverte.lire(f);
        assertEquals(attendu, d == null ? "refusé"
            : ((d.enMarche() ? "" : "arrêté ") + d.protocole + " " + d.port + " " + d.jeton + " " + d.exe).trim());
    }

    @Test
    void unFichierDePlusDe64KioEstRefuse() throws IOException {
        Path f = dossier.resolve("pont-minecraft.json");
        String debut = "{\"port\":8790,\"jeton\":\"abc\",\"x\":\"";
        char[] remplissage = new char[65536 - debut.length() - 2];
        Arrays.fill(remplissage, 'a');
        String juste = debut + new String(remplissage) + "\"}";
        Files.write(f, juste.getBytes(StandardCharsets.UTF_8));
        assertEquals(8790, Decouverte.lire(f).port);
        Files.write(f, (juste + " ").getBytes(StandardCharsets.UTF_8));
        assertNull(Decouverte.lire(f));
    }

    // The owner a row asks for: "-" leaves the one who made the file. Only root gives a file away.
    static void donner(Path p, String proprietaire) throws IOException {
        if (!proprietaire.equals("-")) {
            int uid = Integer.parseInt(proprietaire);
            assumeTrue(uid == (Integer) Files.getAttribute(p, "unix:uid") || "root".equals(System.getProperty("user.name")),
                "donner un fichier à un autre demande root");
            Files.setAttribute(p, "unix:uid", uid, LinkOption.NOFOLLOW_LINKS);
        }
    }

    // The group a row asks for: "-" leaves the one the file was made with. Only root gives a file away.
    static void grouper(Path p, String groupe) throws IOException {
        if (!groupe.equals("-")) {
            assumeTrue("root".equals(System.getProperty("user.name")), "donner un fichier à un autre groupe demande root");
            Files.setAttribute(p, "unix:gid", Integer.parseInt(groupe), LinkOption.NOFOLLOW_LINKS);
        }
    }

    // "-": the game's own user; "sans": a system without Unix owners.
    static Appartenance joueur(String moi) {
        return moi.equals("-") ? Appartenance.PROCESSUS : moi.equals("sans") ? new Appartenance(null)
            : new Appartenance(Integer.parseInt(moi));
    }

    // Another user who could write the discovery file could name any program for the mod to start.
    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        "le mien en 0644|-|-|644|-|lu",
        "le mien en 0600|-|-|600|-|lu",
        "le mien, que mon groupe peut modifier|-|-|664|-|lu",
        "le mien, qu'un autre groupe peut modifier|-|-|664|65534|refusé",
        "le mien, d'un autre groupe qui ne peut que le lire|-|-|644|65534|lu",
        "le mien, que tous peuvent modifier|-|-|666|-|refusé",
        "celui d'un autre|65534|-|644|-|refusé",
        "celui d'un autre en 0600|65534|-|600|-|refusé",
        "celui de root, le joueur n'étant pas root|0|12345|644|-|refusé",
        "que tous peuvent modifier, sans propriétaires Unix|-|sans|666|-|lu",
    })
    void seulUnFichierDuJoueurQueLuiSeulModifieEstLu(String cas, String proprietaire, String moi, String mode,
        String groupe, String attendu) throws IOException {
        Path f = dossier.resolve("pont-minecraft.json");
        Files.write(f, "{\"port\":8790,\"jeton\":\"abc\"}".getBytes(StandardCharsets.UTF_8));
        Files.setAttribute(f, "unix:mode", Integer.parseInt(mode, 8));
        donner(f, proprietaire);
        grouper(f, groupe);
        assertEquals(attendu, Decouverte.lire(f, joueur(moi)) == null ? "refusé" : "lu");
    }

    // A link is judged by the file it leads to, whoever made the link.
    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        "vers le mien|-|644|-|lu",
        "vers le mien, que tous peuvent modifier|-|666|-|refusé",
        "vers le mien, qu'un autre groupe peut modifier|-|664|65534|refusé",
        "vers celui d'un autre|65534|644|-|refusé",
    })
    void unLienEstJugeSurSaCible(String cas, String proprietaire, String mode, String groupe, String attendu)
        throws IOException {
        Path cible = dossier.resolve("ailleurs.json");
        Files.write(cible, "{\"port\":8790,\"jeton\":\"abc\"}".getBytes(StandardCharsets.UTF_8));
        Files.setAttribute(cible, "unix:mode", Integer.parseInt(mode, 8));
        donner(cible, proprietaire);
        grouper(cible, groupe);
        Path lien = Files.createSymbolicLink(dossier.resolve("pont-minecraft.json"), cible);
        assertEquals(attendu, Decouverte.lire(lien) == null ? "refusé" : "lu");
    }

    // Whoever may write in a folder above the file could move the program's folder aside and put
    // theirs in its place; the sticky bit, as on /tmp, leaves to each their own.
    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        "sous un dossier à moi|partage|-|755|-|lu",
        "sous un dossier partagé collant|partage|-|1777|-|lu",
        "sous un dossier où tous écrivent|partage|-|777|-|refusé",
        "sous un dossier où mon groupe écrit|partage|-|775|-|lu",
        "sous un dossier où un autre groupe écrit|partage|-|775|65534|refusé",
        "sous un dossier collant où un autre groupe écrit|partage|-|1775|65534|lu",
        "sous un dossier d'un autre|partage|65534|755|-|refusé",
        "sous un dossier de root|partage|0|755|-|lu",
        "dans le dossier du programme où un autre groupe écrit|programme|-|770|65534|refusé",
        "dans le dossier du programme collant où tous écrivent|programme|-|1777|-|refusé",
        "dans le dossier du programme d'un autre|programme|65534|700|-|refusé",
    })
    void unDossierAuDessusOuvertAuxAutresEstRefuse(String cas, String lequel, String proprietaire, String mode,
        String groupe, String attendu) throws IOException {
        Path partage = Files.createDirectory(dossier.resolve("partage"));
        Path programme = Files.createDirectory(partage.resolve(Decouverte.IDENTIFIANT));
        Path f = programme.resolve(Decouverte.FICHIER);
        Files.write(f, "{\"port\":8790,\"jeton\":\"abc\"}".getBytes(StandardCharsets.UTF_8));
        Files.setAttribute(f, "unix:mode", 0600);
        Path juge = lequel.equals("partage") ? partage : programme;
        Files.setAttribute(juge, "unix:mode", Integer.parseInt(mode, 8));
        donner(juge, proprietaire);
        grouper(juge, groupe);
        assertEquals(attendu, Decouverte.lire(f) == null ? "refusé" : "lu");
        // The same through a link from a folder of the player's.
        Path lien = Files.createSymbolicLink(dossier.resolve("lien"), programme);
        assertEquals(attendu, Decouverte.lire(lien.resolve(Decouverte.FICHIER)) == null ? "refusé" : "lu");
    }

    @Test
    void unFichierAbsentOuUnDossierNeDisentRien() {
        assertNull(Decouverte.lire(dossier.resolve("absent.json")));
        assertNull(Decouverte.lire(dossier));
    }
}
