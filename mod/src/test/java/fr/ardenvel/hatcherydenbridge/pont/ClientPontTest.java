package fr.ardenvel.hatcherydenbridge.pont;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.google.gson.JsonObject;
import java.io.IOException;
import java.net.ConnectException;
import java.net.ServerSocket;
import java.net.SocketTimeoutException;
import java.nio.ByteOrder;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class ClientPontTest {
    private final ClientPont client = new ClientPont(800, 4000);

    @Test
    void unePostePorteLeJetonLeTypeEtUneLongueurFixe() throws IOException {
        try (TestPont pont = new TestPont(r -> TestPont.json(200, "{\"ok\":true,\"titre\":\"Dracaufeu\"}"))) {
            JsonObject corps = new JsonObject();
            corps.addProperty("cible", "pokemon");
            corps.addProperty("cle", "charizard");
            ClientPont.Reponse r = client.post(pont.decouverte(), "/minecraft/ouvrir", corps, 20000);
            assertTrue(r.ok());
            assertEquals("Dracaufeu", r.corps.get("titre").getAsString());
            TestPont.Requete q = pont.recues().get(0);
            assertEquals("POST", q.methode);
            assertEquals("/minecraft/ouvrir", q.chemin);
            assertEquals(TestPont.JETON, q.entetes.get("x-hatcheryden-jeton"));
            assertEquals("application/json", q.entetes.get("accept"));
            assertEquals("application/json; charset=utf-8", q.entetes.get("content-type"));
            assertEquals("{\"cible\":\"pokemon\",\"cle\":\"charizard\"}", q.corpsTexte());
            assertEquals(Integer.toString(q.corps.length), q.entetes.get("content-length"));
            assertFalse(q.entetes.containsKey("transfer-encoding"));
        }
    }

    @ParameterizedTest(name = "{0} {1} → erreur « {2} », {3} membres")
    @CsvSource(delimiter = '|', value = {
        "403|{\"app\":\"hatcheryden\",\"erreur\":\"jeton\"}|jeton|2",
        "503|{\"erreur\":\"demarrage\"}|demarrage|1",
        "504|{\"erreur\":{\"x\":1}}||1",
        "200|pas du json||0",
        "200|[1,2]||0",
        "200|''||0",
        "302|{\"erreur\":\"ailleurs\"}|ailleurs|1",
    })
    void lesStatutsEtLesCorpsSontLusTelsQuels(int statut, String corps, String erreur, int membres)
        throws IOException {
        try (TestPont pont = new TestPont(r -> TestPont.json(statut, corps == null ? "" : corps))) {
            ClientPont.Reponse r = client.get(pont.decouverte(), "/minecraft/statut", 0);
            assertEquals(statut, r.statut);
            assertEquals(erreur == null ? "" : erreur, r.erreur());
            assertEquals(membres, r.corps.entrySet().size());
        }
    }

    @Test
    void unCorpsDeQuatreMioPasseEtUnOctetDePlusEchoue() throws IOException {
        byte[] juste = new byte[ClientPont.REPONSE_MAX];
        Arrays.fill(juste, (byte) ' ');
        juste[0] = '{';
        juste[juste.length - 1] = '}';
        byte[] trop = Arrays.copyOf(juste, juste.length + 1);
        trop[trop.length - 1] = ' ';
        try (TestPont pont = new TestPont(r -> new TestPont.Reponse(200, juste, 0))) {
            assertEquals(200, client.get(pont.decouverte(), "/minecraft/catalogue", 0).statut);
            pont.repondre(r -> new TestPont.Reponse(500, trop, 0));
            IOException e = assertThrows(IOException.class,
                () -> client.get(pont.decouverte(), "/minecraft/catalogue", 0));
            assertEquals("réponse trop longue", e.getMessage());
        }
    }

    @Test
    void unDelaiDeLectureEstUnDelaiDeSocket() throws IOException {
        try (TestPont pont = new TestPont(r -> TestPont.json(200, "{}").apres(1500))) {
            assertThrows(SocketTimeoutException.class, () -> client.get(pont.decouverte(), "/minecraft/statut", 200));
        }
    }

    @Test
    void unPortFermeEchoueVite() throws IOException {
        int port;
        try (ServerSocket s = new ServerSocket(0)) {
            port = s.getLocalPort();
        }
        Decouverte d = new Decouverte(1, port, "x", "");
        long debut = System.nanoTime();
        assertThrows(ConnectException.class, () -> client.get(d, "/minecraft/statut", 0));
        assertTrue(System.nanoTime() - debut < 2_000_000_000L);
    }

    @Test
    void leCorpsEstDecodeEnUtf8() throws IOException {
        byte[] corps = "{\"titre\":\"Pokédex · Zone 1\"}".getBytes(StandardCharsets.UTF_8);
        try (TestPont pont = new TestPont(r -> new TestPont.Reponse(200, corps, 0))) {
            assertEquals("Pokédex · Zone 1", client.get(pont.decouverte(), "/minecraft/statut", 0).corps.get("titre")
                .getAsString());
            assertArrayEquals(new byte[0], pont.recues().get(0).corps);
        }
    }

    @TempDir
    Path tables;

    // An address of the kernel's tables: each 32-bit word printed as a number, its bytes in the
    // machine's order; the port in hexadecimal.
    private static String bout(String octetsHex, int port) {
        StringBuilder texte = new StringBuilder();
        for (int i = 0; i < octetsHex.length(); i += 8) {
            String mot = octetsHex.substring(i, i + 8);
            if (ByteOrder.nativeOrder() == ByteOrder.LITTLE_ENDIAN) {
                mot = mot.substring(6, 8) + mot.substring(4, 6) + mot.substring(2, 4) + mot.substring(0, 2);
            }
            texte.append(mot);
        }
        return texte.append(String.format(":%04X", port)).toString();
    }

    private static String ligne(String local, String distant, String etat, String uid) {
        return "   1: " + local + " " + distant + " " + etat + " 00000000:00000000 00:00000000 00000000 " + uid
            + "        0 12345 1 0000000000000000 20 4 30 10 -1\n";
    }

    private static final String ENTETE = "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n";
    private static final String V4 = "7F000001";
    private static final String V6ZERO = "00000000000000000000000000000000";

    // Every socket where a connection to 127.0.0.1 at the bridge's port arrives must be this user's;
    // the port's other sockets (another address, a connection) say nothing.
    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        "le mien sur 127.0.0.1|4|7F000001|1000|oui",
        "le mien sur toutes les adresses IPv4|4|00000000|1000|oui",
        "le mien sur toutes les adresses|6|00000000000000000000000000000000|1000|oui",
        "celui d'un autre sur 127.0.0.1|4|7F000001|65534|non",
        "celui d'un autre sur toutes les adresses IPv4|4|00000000|65534|non",
        "celui d'un autre sur toutes les adresses, IPv6 ouvert à IPv4|6|00000000000000000000000000000000|65534|non",
        "celui d'un autre sur ::ffff:127.0.0.1|6|00000000000000000000FFFF7F000001|65534|non",
        "celui d'un autre sur 127.0.0.2|4|7F000002|65534|personne",
        "celui d'un autre sur ::1|6|00000000000000000000000000000001|65534|personne",
        "aucun|-|-|-|personne",
    })
    void seulUnEcouteurDuJoueurEstCru(String cas, String famille, String adresse, String uid, String attendu)
        throws IOException {
        StringBuilder v4 = new StringBuilder(ENTETE), v6 = new StringBuilder(ENTETE);
        // Another user's socket on another port, and their connection to the port: neither listens
        // there. The kernel prints every listening socket before any connection.
        v4.append(ligne(bout(V4, 8791), bout("00000000", 0), "0A", "65534"));
        if (famille.equals("4")) {
            v4.append(ligne(bout(adresse, 8790), bout("00000000", 0), "0A", uid));
        } else if (famille.equals("6")) {
            v6.append(ligne(bout(adresse, 8790), bout(V6ZERO, 0), "0A", uid));
        }
        v4.append(ligne(bout(V4, 8790), bout(V4, 40001), "01", "65534"));
        Files.write(tables.resolve("tcp"), v4.toString().getBytes(StandardCharsets.US_ASCII));
        Files.write(tables.resolve("tcp6"), v6.toString().getBytes(StandardCharsets.US_ASCII));
        Appartenance moi = new Appartenance(1000, 1000, tables);
        if (attendu.equals("oui")) {
            assertEquals("12345 ", moi.ecouteur(8790));
        } else {
            IOException e = assertThrows(IOException.class, () -> moi.ecouteur(8790));
            assertEquals(attendu.equals("non") ? "le port 8790 est tenu par un autre utilisateur"
                : "aucun programme de ce compte n'écoute sur le port 8790", e.getMessage());
        }
    }

    // Ours on 127.0.0.1 and another user's on every address: who would answer is not known.
    @Test
    void unAutreEcouteurAuxCotesDuMienEstRefuse() throws IOException {
        Files.write(tables.resolve("tcp"), (ENTETE + ligne(bout(V4, 8790), bout("00000000", 0), "0A", "1000"))
            .getBytes(StandardCharsets.US_ASCII));
        Files.write(tables.resolve("tcp6"), (ENTETE + ligne(bout(V6ZERO, 8790), bout(V6ZERO, 0), "0A", "65534"))
            .getBytes(StandardCharsets.US_ASCII));
        assertThrows(IOException.class, () -> new Appartenance(1000, 1000, tables).ecouteur(8790));
    }

    @Test
    void sansTablesDeSocketsRienNEstRefuse() throws IOException {
        assertNull(new Appartenance(1000, 1000, tables.resolve("absentes")).ecouteur(8790));
        assertNull(new Appartenance(null, -1, tables).ecouteur(8790));
    }

    // The real tables, with a bridge of this user's: still spoken to.
    @Test
    void unPontDuJoueurRepondToujours() throws IOException {
        try (TestPont pont = new TestPont(TestPont.statut(true))) {
            assertTrue(client.get(pont.decouverte(), "/minecraft/statut", 1500).ok());
        }
    }
}
