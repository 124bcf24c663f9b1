package fr.ardenvel.hatcherydenbridge.pont;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.google.gson.JsonObject;
import java.io.IOException;
import java.net.ConnectException;
import java.net.ServerSocket;
import java.net.SocketTimeoutException;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;
import org.junit.jupiter.api.Test;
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
}
