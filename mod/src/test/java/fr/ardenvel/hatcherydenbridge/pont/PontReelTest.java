package fr.ardenvel.hatcherydenbridge.pont;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.google.gson.JsonObject;
import fr.ardenvel.hatcherydenbridge.TestHorloge;
import fr.ardenvel.hatcherydenbridge.commande.Analyse;
import fr.ardenvel.hatcherydenbridge.commande.Issue;
import fr.ardenvel.hatcherydenbridge.commande.Resolveur;
import fr.ardenvel.hatcherydenbridge.donnees.Cache;
import fr.ardenvel.hatcherydenbridge.donnees.Catalogue;
import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.nio.file.Paths;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Assumptions;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/** The client against the program's own bridge, with a scripted page behind it. */
class PontReelTest {
    @TempDir
    Path dossier;

    private Process programme;
    private BufferedReader sortie;
    private Decouverte decouverte;
    private final ClientPont client = new ClientPont(800, 4000);

    @BeforeEach
    void demarrer() throws IOException {
        String chemin = System.getProperty("hatcheryden.pont");
        Assumptions.assumeTrue(chemin != null && !chemin.isEmpty(), "le pont du programme n'est pas construit");
        programme = new ProcessBuilder(chemin, dossier.toString()).redirectError(ProcessBuilder.Redirect.INHERIT).start();
        sortie = new BufferedReader(new InputStreamReader(programme.getInputStream(), StandardCharsets.UTF_8));
        int port = Integer.parseInt(sortie.readLine().trim());
        decouverte = Decouverte.lire(dossier.resolve(Decouverte.FICHIER));
        assertEquals(port, decouverte.port);
        assertEquals(Decouverte.PROTOCOLE, decouverte.protocole);
        assertEquals(Paths.get(chemin).toRealPath(), Paths.get(decouverte.exe).toRealPath());
    }

    @AfterEach
    void arreter() throws InterruptedException {
        if (programme != null) {
            programme.destroy();
            programme.waitFor();
        }
    }

    private void pagePrete() throws IOException {
        OutputStream entree = programme.getOutputStream();
        entree.write("pret\n".getBytes(StandardCharsets.US_ASCII));
        entree.flush();
        assertEquals("ok", sortie.readLine());
    }

    private Acces acces() {
        return new Acces(client, 45000, new TestLanceur(null, false), new TestHorloge(1_700_000_000_000L),
            () -> Decouverte.lire(dossier.resolve(Decouverte.FICHIER)));
    }

    @Test
    void avantLaPageLeProgrammeEstLaMaisPasPret() {
        Cache cache = new Cache(client, 600000, null);
        assertEquals(Acces.Sonde.PAS_PRET, acces().sonder(decouverte));
        assertEquals(Acces.Etat.INJOIGNABLE, acces().sansLancer().etat);
        IOException e = assertThrows(IOException.class, () -> cache.obtenir(decouverte, false));
        assertEquals("catalogue : HTTP 503 demarrage", e.getMessage());
        assertEquals(Acces.Sonde.AUTRE_JETON, acces().sonder(new Decouverte(1, decouverte.port, "ancien", "")));
    }

    @Test
    void uneCommandeVaDuCatalogueALOuverture() throws IOException {
        pagePrete();
        Acces.Resultat pret = acces().assurer(null);
        assertTrue(pret.pret());
        Catalogue catalogue = new Cache(client, 600000, dossier.resolve("catalogue.json")).obtenir(pret.decouverte, false);
        assertEquals(2, catalogue.pokemon.size());
        assertEquals("[Zone 1, Zone 1 Grotte]", catalogue.lieux.toString());

        Issue issue = Resolveur.resoudre(Analyse.analyser("/hd zone Zone 1 rare Rare type Feu gen 2"), catalogue);
        assertEquals(Issue.Genre.OUVRIR, issue.genre);
        ClientPont.Reponse r = client.post(pret.decouverte, "/minecraft/ouvrir", issue.demande.json(), 20000);
        assertTrue(r.ok());
        // The bridge relays the data it rebuilt from the validated values, keys sorted.
        assertEquals("{\"cible\":\"filtres\",\"generations\":[2],\"lieux\":[\"zone-1\"],\"raretes\":[\"rare\"],"
            + "\"types\":[\"Feu\"]}", r.corps.get("titre").getAsString());

        JsonObject mauvais = new JsonObject();
        mauvais.addProperty("cible", "pokemon");
        mauvais.addProperty("cle", "Pikachu");
        ClientPont.Reponse refus = client.post(pret.decouverte, "/minecraft/ouvrir", mauvais, 20000);
        assertEquals(400, refus.statut);
        assertEquals("clé de Pokémon invalide", refus.erreur());
        assertEquals(404, client.get(pret.decouverte, "/minecraft/ouvrir", 0).statut);
    }
}
