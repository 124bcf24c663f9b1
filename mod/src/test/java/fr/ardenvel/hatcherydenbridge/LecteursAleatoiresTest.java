package fr.ardenvel.hatcherydenbridge;

import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assertions.fail;

import com.google.gson.JsonObject;
import fr.ardenvel.hatcherydenbridge.donnees.Catalogue;
import fr.ardenvel.hatcherydenbridge.donnees.TestCatalogue;
import fr.ardenvel.hatcherydenbridge.pont.Decouverte;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.Random;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * The readers of files and answers the mod does not control, fed with real seeds, their mutations and
 * random bytes, a fixed number of times from a fixed seed: each case is either read or refused, and
 * nothing else ever comes out of them.
 */
class LecteursAleatoiresTest {
    private static final int CAS = 3000;
    private static final String[] MOTS = {
        "{", "}", "[", "]", ",", ":", "\"", "null", "true", "false", "-1", "1e999", "0.5", "\"port\"", "\"jeton\"",
        "\"exe\"", "\"protocole\"", "\"pokemon\"", "\"zones\"", "\"sous\"", "\"raretes\"", "\"etoiles\"",
        "\"types\"", "\"generations\"", "\"cle\"", "\"slug\"", "\\u0000", "\\ud800", "\u00e9", "\ud83d\ude00"};

    @TempDir
    Path dossier;

    private static String muter(Random aleas, String graine) {
        StringBuilder s = new StringBuilder(graine);
        for (int n = 1 + aleas.nextInt(8); n > 0; n--) {
            int ou = s.length() == 0 ? 0 : aleas.nextInt(s.length());
            switch (aleas.nextInt(5)) {
                case 0:
                    if (s.length() > 0) {
                        s.deleteCharAt(ou);
                    }
                    break;
                case 1:
                    s.insert(ou, MOTS[aleas.nextInt(MOTS.length)]);
                    break;
                case 2:
                    s.insert(ou, (char) aleas.nextInt(0x3000));
                    break;
                case 3:
                    s.setLength(ou);
                    break;
                default:
                    s.insert(ou, s.substring(ou, Math.min(s.length(), ou + aleas.nextInt(64))));
                    break;
            }
        }
        return s.toString();
    }

    private static String[] cas(long graine, String... graines) {
        Random aleas = new Random(graine);
        String[] sortie = new String[CAS + 2];
        for (int i = 0; i < CAS; i++) {
            if (i % 10 == 9) {
                byte[] octets = new byte[aleas.nextInt(200)];
                aleas.nextBytes(octets);
                sortie[i] = new String(octets, StandardCharsets.ISO_8859_1);
            } else {
                sortie[i] = muter(aleas, graines[aleas.nextInt(graines.length)]);
            }
        }
        // Deep nesting within each reader's size limit.
        char[] ouvre = new char[30000];
        char[] ferme = new char[30000];
        Arrays.fill(ouvre, '[');
        Arrays.fill(ferme, ']');
        String profond = new String(ouvre) + new String(ferme);
        sortie[CAS] = "{\"port\":8790,\"jeton\":\"abc\",\"x\":" + profond + "}";
        sortie[CAS + 1] = "{\"pokemon\":" + profond + ",\"zones\":[{\"cle\":\"z\",\"sous\":" + profond + "}]}";
        return sortie;
    }

    @Test
    void leFichierDeDecouverteEstLuOuRefuse() throws IOException {
        Path f = dossier.resolve(Decouverte.FICHIER);
        for (String texte : cas(1, "{\"exe\":\"/opt/hatcheryden/hatcheryden\",\"jeton\":\"Zq3mXlyKp0VbT7wRc2NfH9sJdA4uEo1i\","
            + "\"pid\":4242,\"port\":8790,\"protocole\":1,\"version\":\"0.47.0\"}")) {
            Files.write(f, texte.getBytes(StandardCharsets.UTF_8));
            Decouverte d;
            try {
                d = Decouverte.lire(f);
            } catch (Throwable t) {
                throw new AssertionError("lecture de " + texte, t);
            }
            assertTrue(d == null || (d.port >= 1024 && d.port <= 65535 && !d.jeton.isEmpty()), texte);
        }
    }

    @Test
    void unCatalogueEstLuOuRefuseParUneErreurNonVerifiee() {
        for (String texte : cas(2, TestCatalogue.texte(true), TestCatalogue.texte(false))) {
            try {
                JsonObject o = Json.objet(texte);
                if (o != null) {
                    Catalogue.lire(o);
                }
            } catch (RuntimeException attendue) {
                // a row whose number is no integer: the fetch passes it on as a failure
            } catch (Throwable t) {
                fail("lecture de " + texte.substring(0, Math.min(200, texte.length())), t);
            }
        }
    }
}
