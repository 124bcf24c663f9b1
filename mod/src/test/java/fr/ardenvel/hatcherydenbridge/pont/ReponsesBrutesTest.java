package fr.ardenvel.hatcherydenbridge.pont;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import com.google.gson.JsonObject;
import fr.ardenvel.hatcherydenbridge.Json;
import fr.ardenvel.hatcherydenbridge.donnees.TestCatalogue;
import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.Locale;
import java.util.Random;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/**
 * The bridge's answers as raw bytes, generated from a fixed seed: lengths or chunks, odd but lawful
 * heads, sent whole, split at every byte or in random pieces, or cut short. A whole answer and its
 * pieces read the same; a cut one reads the same or fails with an IOException, never as another answer.
 */
class ReponsesBrutesTest {
    private static final String[] CORPS = {
        "{\"app\":\"hatcheryden\",\"pret\":true,\"protocole\":1,\"version\":\"0.47.0\"}",
        "{\"app\":\"hatcheryden\",\"erreur\":\"jeton\"}",
        "{\"titre\":\"Pokédex · Zone 1 — Électrik\"}",
        "",
        "pas du json",
        "[1,2]",
        "{\"ok\":true}\r\n",
    };
    private static final int[] STATUTS = {200, 202, 302, 400, 403, 404, 409, 500, 503};
    private static final String[] RAISONS = {"OK", "X", "", "Pas trouvé", "Service Unavailable"};
    private static final String[] TYPES = {
        "application/json; charset=utf-8", "application/json", "text/plain;charset=UTF-8", "application/octet-stream"};
    private static final String[] AUTRES = {
        "X-HatcheryDen-Version: 0.47.0", "Cache-Control: no-store", "Date: Wed, 16 Dec 2026 11:00:00 GMT",
        "X-Vide:", "Set-Cookie: a=b; Path=/", "Vary: Accept", "X-Frame-Options: DENY"};

    private static final ClientPont CLIENT = new ClientPont(2000, 5000);
    private static TestPont pont;

    @BeforeAll
    static void ouvrir() throws IOException {
        pont = new TestPont(r -> TestPont.brute());
    }

    @AfterAll
    static void fermer() throws IOException {
        pont.close();
    }

    /** An answer's bytes and what the mod must make of them. */
    private static final class Cas {
        final byte[] octets;
        final int statut;
        final byte[] corpsOctets;
        /** The bytes after the head: the body, or its chunks. */
        final int envoye;
        final JsonObject corps;
        /** The body's end can be told from its head: a cut inside it must not pass for the whole. */
        final boolean delimite;
        final String description;

        Cas(byte[] octets, int envoye, int statut, String corps, boolean delimite, String description) {
            this.octets = octets;
            this.envoye = envoye;
            this.statut = statut;
            this.corpsOctets = corps.getBytes(StandardCharsets.UTF_8);
            this.corps = new ClientPont.Reponse(statut, Json.objet(corps)).corps;
            this.delimite = delimite;
            this.description = description;
        }
    }

    private static String casse(Random aleas, String nom) {
        switch (aleas.nextInt(3)) {
            case 0:
                return nom.toLowerCase(Locale.ROOT);
            case 1:
                return nom.toUpperCase(Locale.ROOT);
            default:
                return nom;
        }
    }

    private static String entete(Random aleas, String nom, String valeur) {
        String blanc = aleas.nextInt(4) == 0 ? "   " : aleas.nextInt(3) == 0 ? "" : " ";
        return casse(aleas, nom) + ":" + blanc + valeur + (aleas.nextInt(5) == 0 ? "  " : "") + "\r\n";
    }

    private static byte[] enMorceaux(Random aleas, byte[] corps, StringBuilder description) {
        ByteArrayOutputStream b = new ByteArrayOutputStream();
        int i = 0;
        while (i < corps.length) {
            int n = Math.min(corps.length - i, 1 + aleas.nextInt(aleas.nextBoolean() ? 4 : 600));
            String taille = Integer.toHexString(n);
            ecrire(b, (aleas.nextBoolean() ? taille.toUpperCase(Locale.ROOT) : taille)
                + (aleas.nextInt(6) == 0 ? ";ext=1" : "") + "\r\n");
            b.write(corps, i, n);
            ecrire(b, "\r\n");
            i += n;
        }
        ecrire(b, aleas.nextBoolean() ? "0\r\n" : "000\r\n");
        if (aleas.nextInt(4) == 0) {
            ecrire(b, "X-Fin: oui\r\n");
            description.append(" +trailer");
        }
        ecrire(b, "\r\n");
        return b.toByteArray();
    }

    private static void ecrire(ByteArrayOutputStream b, String texte) {
        byte[] o = texte.getBytes(StandardCharsets.UTF_8);
        b.write(o, 0, o.length);
    }

    private static Cas generer(Random aleas, String corpsTexte) {
        int statut = STATUTS[aleas.nextInt(STATUTS.length)];
        byte[] corps = corpsTexte.getBytes(StandardCharsets.UTF_8);
        StringBuilder tete = new StringBuilder();
        tete.append(aleas.nextInt(5) == 0 ? "HTTP/1.0 " : "HTTP/1.1 ").append(statut).append(' ')
            .append(RAISONS[aleas.nextInt(RAISONS.length)]).append("\r\n");
        List<String> lignes = new ArrayList<>();
        if (aleas.nextInt(5) != 0) {
            lignes.add(entete(aleas, "Content-Type", TYPES[aleas.nextInt(TYPES.length)]));
        }
        for (int n = aleas.nextInt(4); n > 0; n--) {
            String a = AUTRES[aleas.nextInt(AUTRES.length)];
            int deux = a.indexOf(':');
            lignes.add(entete(aleas, a.substring(0, deux), a.substring(deux + 1).trim()));
        }
        if (aleas.nextInt(8) == 0) {
            char[] long_ = new char[3000 + aleas.nextInt(3000)];
            Arrays.fill(long_, 'a');
            lignes.add(entete(aleas, "X-Long", new String(long_)));
        }
        int connexion = aleas.nextInt(3);
        if (connexion == 1) {
            lignes.add(entete(aleas, "Connection", "close"));
        } else if (connexion == 2) {
            lignes.add(entete(aleas, "Connection", "keep-alive"));
        }
        int cadrage = aleas.nextInt(5);
        StringBuilder description = new StringBuilder();
        byte[] envoye = corps;
        boolean delimite = true;
        if (cadrage <= 1) {
            lignes.add(entete(aleas, "Content-Length", Integer.toString(corps.length)));
            description.append("longueur");
        } else if (cadrage <= 3) {
            lignes.add(entete(aleas, "Transfer-Encoding", "chunked"));
            description.append("morceaux");
            envoye = enMorceaux(aleas, corps, description);
        } else {
            // Read to the close: a cut there cannot be seen.
            delimite = false;
            description.append("jusqu'à la fermeture");
        }
        Collections.shuffle(lignes, aleas);
        for (String l : lignes) {
            tete.append(l);
        }
        tete.append("\r\n");
        ByteArrayOutputStream tout = new ByteArrayOutputStream();
        ecrire(tout, tete.toString());
        tout.write(envoye, 0, envoye.length);
        return new Cas(tout.toByteArray(), envoye.length, statut, corpsTexte, delimite, description + " " + statut);
    }

    private static List<Cas> cas(long graine, int nombre, String... corps) {
        Random aleas = new Random(graine);
        List<Cas> sortie = new ArrayList<>();
        for (int i = 0; i < nombre; i++) {
            sortie.add(generer(aleas, corps[i % corps.length]));
        }
        return sortie;
    }

    /** What the reader makes of the pieces, each handed out by reads of its own: status and body, or the failure. */
    private static String lire(byte[]... morceaux) {
        try {
            LecteurReponse r = LecteurReponse.lire(new Morceaux(morceaux), ClientPont.REPONSE_MAX);
            return r.statut + " " + new String(r.corps, StandardCharsets.ISO_8859_1);
        } catch (IOException e) {
            return "IOException";
        }
    }

    /** The same through the client and a socket. */
    private static String demander(byte[]... morceaux) {
        pont.repondre(r -> TestPont.brute(morceaux));
        try {
            ClientPont.Reponse r = CLIENT.get(pont.decouverte(), "/minecraft/statut", 0);
            return r.statut + " " + r.corps;
        } catch (IOException e) {
            return "IOException";
        }
    }

    private static String attendu(Cas c) {
        return c.statut + " " + new String(c.corpsOctets, StandardCharsets.ISO_8859_1);
    }

    private static String attenduDuClient(Cas c) {
        return c.statut + " " + c.corps;
    }

    private static String texte(Cas c) {
        String t = new String(c.octets, StandardCharsets.UTF_8);
        return c.description + "\n" + (t.length() > 400 ? t.substring(0, 400) + "…" : t);
    }

    private static byte[][] auHasard(Random aleas, byte[] octets) {
        List<byte[]> morceaux = new ArrayList<>();
        int i = 0;
        while (i < octets.length) {
            int n = Math.min(octets.length - i, 1 + aleas.nextInt(aleas.nextBoolean() ? 3 : 300));
            morceaux.add(Arrays.copyOfRange(octets, i, i + n));
            i += n;
        }
        return morceaux.toArray(new byte[0][]);
    }

    private static String[] corpsEtCatalogues() {
        String[] corps = Arrays.copyOf(CORPS, CORPS.length + 2);
        corps[CORPS.length] = TestCatalogue.texte(true);
        corps[CORPS.length + 1] = TestCatalogue.texte(false);
        return corps;
    }

    @Test
    void uneReponseCoupeeAChaqueOctetSeLitCommeEntiere() {
        for (Cas c : cas(46, 60, CORPS)) {
            assertEquals(attendu(c), lire(c.octets), texte(c));
            byte[][] unParUn = new byte[c.octets.length][];
            for (int i = 0; i < c.octets.length; i++) {
                unParUn[i] = new byte[] {c.octets[i]};
                if (i > 0) {
                    assertEquals(attendu(c), lire(Arrays.copyOfRange(c.octets, 0, i),
                        Arrays.copyOfRange(c.octets, i, c.octets.length)), "coupée à " + i + " : " + texte(c));
                }
            }
            assertEquals(attendu(c), lire(unParUn), "octet par octet : " + texte(c));
        }
    }

    @Test
    void uneReponseEnMorceauxAuHasardSeLitCommeEntiere() {
        Random aleas = new Random(47);
        for (Cas c : cas(48, 2000, corpsEtCatalogues())) {
            assertEquals(attendu(c), lire(auHasard(aleas, c.octets)), texte(c));
        }
    }

    @Test
    void uneReponseTronqueeEchoue() {
        for (Cas c : cas(49, 80, CORPS)) {
            int tete = c.octets.length - c.envoye;
            for (int i = 0; i < c.octets.length; i++) {
                String lu = lire(Arrays.copyOfRange(c.octets, 0, i));
                // Without a length, the body's end is the close: past the head, a prefix is all there is.
                boolean prefixe = !c.delimite && i >= tete
                    && lu.equals(c.statut + " " + new String(c.corpsOctets, 0, i - tete, StandardCharsets.ISO_8859_1));
                if (!prefixe) {
                    assertEquals("IOException", lu, "tronquée à " + i + " : " + texte(c));
                }
            }
        }
    }

    @Test
    void uneReponseAbimeeSeLitOuEchoueDeLaMemeFacon() {
        Random aleas = new Random(50);
        for (Cas c : cas(51, 3000, CORPS)) {
            byte[] abime = c.octets.clone();
            for (int n = 1 + aleas.nextInt(3); n > 0; n--) {
                abime[aleas.nextInt(abime.length)] = (byte) (aleas.nextBoolean() ? aleas.nextInt(256) : "\r\n:; 0aF-"
                    .charAt(aleas.nextInt(9)));
            }
            String entiere;
            try {
                entiere = lire(abime);
            } catch (RuntimeException e) {
                throw new AssertionError(new String(abime, StandardCharsets.ISO_8859_1), e);
            }
            assertEquals(entiere, lire(auHasard(aleas, abime)), new String(abime, StandardCharsets.ISO_8859_1));
        }
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        "HTTP/1.1 20 OK\\r\\n\\r\\n",
        "HTTP/2 200 OK\\r\\n\\r\\n",
        "ICY 200 OK\\r\\n\\r\\n",
        "HTTP/1.1 2000 OK\\r\\n\\r\\n",
        "HTTP/1.1 200 OK\\r\\nContent-Length: -1\\r\\n\\r\\n",
        "HTTP/1.1 200 OK\\r\\nContent-Length: 2\\r\\nContent-Length: 3\\r\\n\\r\\n{}",
        "HTTP/1.1 200 OK\\r\\nContent-Length : 2\\r\\n\\r\\n{}",
        "HTTP/1.1 200 OK\\r\\nX-A: 1\\r\\n  suite\\r\\nContent-Length: 2\\r\\n\\r\\n{}",
        "HTTP/1.1 200 OK\\r\\nsans deux-points\\r\\n\\r\\n{}",
        "HTTP/1.1 200 OK\\r\\nTransfer-Encoding: chunked\\r\\n\\r\\nzz\\r\\n{}\\r\\n0\\r\\n\\r\\n",
        "HTTP/1.1 200 OK\\r\\nTransfer-Encoding: chunked\\r\\n\\r\\n2\\r\\n{}X\\r\\n0\\r\\n\\r\\n",
        "HTTP/1.1 200 OK\\r\\nTransfer-Encoding: chunked\\r\\n\\r\\nffffffffff\\r\\n{}\\r\\n0\\r\\n\\r\\n",
    })
    void uneTeteOuUnCadrageIllisibleEstRefuse(String brute) {
        byte[] octets = brute.replace("\\r", "\r").replace("\\n", "\n").getBytes(StandardCharsets.ISO_8859_1);
        IOException e = assertThrows(IOException.class,
            () -> LecteurReponse.lire(new ByteArrayInputStream(octets), ClientPont.REPONSE_MAX));
        assertEquals("réponse illisible", e.getMessage());
    }

    @Test
    void parLeClientEtUnSocketLesReponsesSeLisentPareil() {
        Random aleas = new Random(52);
        List<Cas> tous = cas(53, 40, corpsEtCatalogues());
        for (Cas c : tous) {
            assertEquals(attenduDuClient(c), demander(c.octets), texte(c));
            assertEquals(attenduDuClient(c), demander(auHasard(aleas, c.octets)), texte(c));
        }
        for (Cas c : tous.subList(0, 4)) {
            int tete = c.octets.length - c.envoye;
            for (int i = 0; i < (c.delimite ? c.octets.length : tete); i++) {
                assertEquals("IOException", demander(Arrays.copyOfRange(c.octets, 0, i)), "tronquée à " + i + " : " + texte(c));
            }
        }
    }

    /** Pieces handed out one read at a time, never two at once. */
    private static final class Morceaux extends InputStream {
        private final byte[][] morceaux;
        private int quel;
        private int ou;

        Morceaux(byte[]... morceaux) {
            this.morceaux = morceaux;
        }

        @Override
        public int read() {
            byte[] un = new byte[1];
            return read(un, 0, 1) < 0 ? -1 : un[0] & 0xff;
        }

        @Override
        public int read(byte[] dans, int debut, int longueur) {
            while (quel < morceaux.length && ou == morceaux[quel].length) {
                quel++;
                ou = 0;
            }
            if (quel == morceaux.length) {
                return -1;
            }
            int n = Math.min(longueur, morceaux[quel].length - ou);
            System.arraycopy(morceaux[quel], ou, dans, debut, n);
            ou += n;
            return n;
        }
    }
}
