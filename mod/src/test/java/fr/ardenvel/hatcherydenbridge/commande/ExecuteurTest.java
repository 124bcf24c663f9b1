package fr.ardenvel.hatcherydenbridge.commande;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import fr.ardenvel.hatcherydenbridge.TestHorloge;
import fr.ardenvel.hatcherydenbridge.TestJournal;
import fr.ardenvel.hatcherydenbridge.donnees.Cache;
import fr.ardenvel.hatcherydenbridge.donnees.Catalogue;
import fr.ardenvel.hatcherydenbridge.donnees.TestCatalogue;
import fr.ardenvel.hatcherydenbridge.pont.Acces;
import fr.ardenvel.hatcherydenbridge.pont.ClientPont;
import fr.ardenvel.hatcherydenbridge.pont.Decouverte;
import fr.ardenvel.hatcherydenbridge.pont.Lanceur;
import fr.ardenvel.hatcherydenbridge.pont.TestPont;
import java.io.IOException;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** The executor against a fake bridge whose page answers what each test scripts. */
class ExecuteurTest {
    private final ClientPont client = new ClientPont(800, 4000);
    private final TestHorloge horloge = new TestHorloge(1_700_000_000_000L);
    private final Liens liens = new Liens(horloge);
    private final List<Message> messages = new ArrayList<>();
    private final List<String> barres = new ArrayList<>();
    private volatile String catalogue = TestCatalogue.texte(true);
    private volatile TestPont.Repondeur page = r -> TestPont.json(200, "{\"ok\":true,\"titre\":\"Dracaufeu · Kanto\"}");
    private volatile String statut = null;
    private TestPont pont;
    private Decouverte decouverte;
    private Cache cache;
    private Executeur executeur;

    @BeforeEach
    void demarrer() throws IOException {
        pont = new TestPont(r -> {
            switch (r.chemin) {
                case "/minecraft/statut":
                    return statut == null ? TestPont.statut(true).repondre(r) : TestPont.json(200, statut);
                case "/minecraft/catalogue":
                    return TestPont.json(200, catalogue);
                default:
                    return page.repondre(r);
            }
        });
        decouverte = pont.decouverte();
        Acces acces = new Acces(client, 45000, new Lanceur("Linux", k -> null), horloge, () -> decouverte);
        cache = new Cache(client, 600000, null, horloge);
        Executeur.Sortie sortie = new Executeur.Sortie() {
            @Override
            public void dire(Message message) {
                messages.add(message);
            }

            @Override
            public void barre(String texte) {
                barres.add(texte);
            }
        };
        executeur = new Executeur(acces, cache, client, liens, sortie, Runnable::run);
    }

    @AfterEach
    void arreter() throws IOException {
        pont.close();
    }

    private List<String> dits() {
        List<String> l = new ArrayList<>();
        for (Message m : messages) {
            l.add(m.brut());
        }
        return l;
    }

    private List<String> routes() {
        List<String> l = new ArrayList<>();
        for (TestPont.Requete r : pont.recues()) {
            l.add(r.chemin + (r.corps.length > 0 ? " " + r.corpsTexte() : ""));
        }
        return l;
    }

    @Test
    void lAideTientEnQuatreLignesSansRienDemander() {
        executeur.executerMaintenant("/hd aide");
        assertEquals(Arrays.asList("[HatcheryDen] Tab complète chaque mot. Alias : p, z, d.",
            " /hd pokemon <nom> — la fiche : /hd pokemon Dracaufeu",
            " /hd zone <zone> [rare …] [type …] [generation …] [sous-zone …] — /hd zone Zone 1 rare Rare Épique type Feu",
            " /hd dex [rare …] [type …] [generation …] — le Pokédex du serveur filtré · /hd seul ouvre HatcheryDen"),
            dits());
        assertEquals(Collections.emptyList(), pont.recues());
    }

    @Test
    void uneFicheOuverteSeLitDansLaBarre() {
        executeur.executerMaintenant("/hd pokemon dracaufeu");
        assertEquals(Arrays.asList("/minecraft/statut", "/minecraft/catalogue",
            "/minecraft/ouvrir {\"cible\":\"pokemon\",\"cle\":\"charizard\"}"), routes());
        assertEquals(Collections.singletonList("HatcheryDen · Dracaufeu · Kanto"), barres);
        assertEquals(Collections.emptyList(), messages);

        // Without a title, the request's own label; a fresh catalogue is not fetched again.
        page = r -> TestPont.json(200, "{\"ok\":true}");
        executeur.executerMaintenant("/hd Pikachu");
        assertEquals("HatcheryDen · Pikachu", barres.get(1));
        assertEquals(1, routes().stream().filter(s -> s.equals("/minecraft/catalogue")).count());
    }

    @Test
    void lesPropositionsSontDesLiensQuiRouvrentLaDemande() {
        executeur.executerMaintenant("/hd pokemon drac");
        assertEquals("[HatcheryDen] Plusieurs Pokémon pour « drac » : Dracaufeu · Dracaufeu (Méga X) · Draco",
            dits().get(0));
        String lien = null;
        for (Message.Morceau m : messages.get(0).morceaux()) {
            if ("Draco".equals(m.texte)) {
                lien = liens.enregistrer(m.clic);
            }
        }
        executeur.executerMaintenant(lien);
        assertEquals("/minecraft/ouvrir {\"cible\":\"pokemon\",\"cle\":\"dragonair\"}", routes().get(routes().size() - 1));

        horloge.avancer(16 * 60000);
        executeur.executerMaintenant(lien);
        assertEquals("[HatcheryDen] Ce lien a expiré — retape la commande.", dits().get(1));
    }

    @Test
    void uneCleRefuseeRelitLeCatalogueEtReessaieUneFois() {
        page = r -> TestPont.json(200, "{\"ok\":false,\"erreur\":\"introuvable\"}");
        executeur.executerMaintenant("/hd pokemon Dracaufeu");
        assertEquals(Arrays.asList("/minecraft/statut", "/minecraft/catalogue",
            "/minecraft/ouvrir {\"cible\":\"pokemon\",\"cle\":\"charizard\"}", "/minecraft/catalogue",
            "/minecraft/ouvrir {\"cible\":\"pokemon\",\"cle\":\"charizard\"}"), routes());
        assertEquals(Collections.singletonList("[HatcheryDen] HatcheryDen n'a pas pu ouvrir Dracaufeu."), dits());
    }

    @Test
    void desValeursInconnuesSontNommees() {
        page = r -> TestPont.json(200, "{\"ok\":false,\"erreur\":\"inconnu\",\"valeurs\":[\"Feu\"]}");
        executeur.executerMaintenant("/hd zone Zone 1 type Feu");
        assertEquals(2, routes().stream().filter(s -> s.startsWith("/minecraft/ouvrir")).count());
        assertEquals(Collections.singletonList("[HatcheryDen] HatcheryDen n'a pas pu ouvrir Zone 1 — inconnu : [\"Feu\"]."),
            dits());
    }

    @ParameterizedTest(name = "{0} {1}")
    @CsvSource(delimiter = '|', value = {
        "503|{\"erreur\":\"demarrage\"}|HatcheryDen n'a pas pu ouvrir Pikachu.",
        "504|{\"erreur\":\"delai\"}|HatcheryDen ne répond pas. Réessaie dans un instant.",
        "400|{\"erreur\":\"clé de Pokémon invalide\"}|HatcheryDen n'a pas pu ouvrir Pikachu.",
        "200|{\"ok\":false,\"erreur\":\"cible\"}|HatcheryDen n'a pas pu ouvrir Pikachu.",
        "200|pas du JSON|HatcheryDen n'a pas pu ouvrir Pikachu."})
    void lesAutresRefusNeReessaientPas(int code, String corps, String texte) {
        page = r -> TestPont.json(code, corps);
        executeur.executerMaintenant("/hd p pikachu");
        assertEquals(1, routes().stream().filter(s -> s.startsWith("/minecraft/ouvrir")).count());
        assertEquals(Collections.singletonList("[HatcheryDen] " + texte), dits());
    }

    @Test
    void lePokedexDuServeurFermeSelonSonEtat() {
        // The page closes it although the catalogue said open: the catalogue is read again for its state.
        page = r -> TestPont.json(200, "{\"ok\":false,\"erreur\":\"pixelmonworld\",\"etat\":\"hors-ligne\"}");
        executeur.executerMaintenant("/hd zone Zone 1");
        catalogue = TestCatalogue.texte(true).replace("\"etatPixelmonworld\":\"ok\"", "\"etatPixelmonworld\":\"hors-ligne\"");
        executeur.executerMaintenant("/hd zone Zone 1");
        assertEquals("[HatcheryDen] Le Pokédex de PixelmonWorld n'est pas ouvert à ton compte HatcheryDen.", dits().get(0));
        assertEquals("[HatcheryDen] HatcheryDen n'arrive pas à joindre son serveur : les zones de PixelmonWorld "
            + "reviendront avec la connexion. Les fiches, elles, marchent.", dits().get(1));

        // A closed catalogue answers at once, without asking the page.
        horloge.avancer(600001);
        catalogue = TestCatalogue.texte(false).replace("\"pixelmonworld\":false,\"etatPixelmonworld\":\"refuse\"",
            "\"pixelmonworld\":false,\"etatPixelmonworld\":\"sans-compte\"");
        int avant = routes().size();
        executeur.executerMaintenant("/hd dex rare Rare");
        assertTrue(routes().subList(avant, routes().size()).stream().noneMatch(s -> s.startsWith("/minecraft/ouvrir")));
        assertEquals("[HatcheryDen] Connecte-toi dans HatcheryDen pour voir les zones de PixelmonWorld.", dits().get(2));
    }

    @Test
    void sansProgrammeOuSansDonnees() {
        statut = "{\"pret\":true,\"protocole\":2}";
        executeur.executerMaintenant("/hd");
        statut = null;
        pont.repondre(r -> r.chemin.equals("/minecraft/catalogue") ? TestPont.json(503, "{\"erreur\":\"demarrage\"}")
            : TestPont.statut(true).repondre(r));
        executeur.executerMaintenant("/hd pokemon Pikachu");
        decouverte = null;
        executeur.executerMaintenant("/hd pokemon Pikachu");
        assertEquals(Arrays.asList("[HatcheryDen] " + Executeur.PROTOCOLE, "[HatcheryDen] " + Executeur.SANS_DONNEES,
            "[HatcheryDen] Impossible de joindre HatcheryDen."), dits());
    }

    @Test
    void uneErreurInattendueFinitEnUnMessageEtUnAvertissement() {
        // A row whose server flag is no integer: reading the catalogue fails unchecked.
        catalogue = "{\"pokemon\":[[\"Pikachu\",\"pikachu\",\"oui\"]]}";
        try (TestJournal journal = new TestJournal()) {
            executeur.executer("/hd pikachu");
            assertEquals(Collections.singletonList("[HatcheryDen] " + Executeur.INATTENDU), dits());
            assertEquals(Collections.singletonList("WARN /hd : erreur inattendue pour « /hd pikachu »"),
                journal.commencant("WARN"));
            assertEquals(1, journal.commencant("INFO /hd « /hd pikachu » traité en ").size());
        }
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        "/hd pokemon|Pokémon|/hd pokemon <nom> — par exemple /hd pokemon Dracaufeu",
        "/hd pokemon pikachou|Pokémon|Pokémon introuvable : pikachou — tu voulais dire Pikachu ?",
        "/hd pokemon zzzz|Pokémon|Pokémon introuvable : zzzz",
        "/hd zone Zon|zone|Plusieurs zones pour « Zon » : Zone 1 · Zone 2 · Zone 3 · Zone 4 · Zone 5 · Zone 6 · Zone 7 · Zone 8",
        "/hd dex type fe|type|Type inconnu : fe. Possibles : Feu, Eau, Fée, Électrik, Ténèbres",
        "/hd dex rare Introuvable|rareté|Rareté inconnue : Introuvable. Possibles : Commun, Rare, Épique, Très Rare",
        "/hd dex fe|valeur|« fe » n'est ni une zone, ni une rareté, ni un type, ni une génération. Précise-le : rare …, type …, generation …",
        "/hd dex sous-zone Grotte|sous-zone|Nomme d'abord la zone : /hd zone <zone> sous-zone <nom>",
        "/hd pikachu rare|commande|Rien trouvé pour « pikachu rare ». Tape /hd aide."})
    void chaqueIssueDitUneSeulePhrase(String ligne, String sujet, String texte) {
        Catalogue c = TestCatalogue.ouvert();
        Issue issue = Resolveur.resoudre(Analyse.analyser(ligne), c);
        assertEquals(sujet, issue.sujet);
        assertEquals("[HatcheryDen] " + texte, Executeur.message(issue, c).brut());
    }

    @Test
    void auDelaDeHuitPropositionsLeResteEstCompte() {
        List<Issue.Choix> choix = new ArrayList<>();
        for (int i = 1; i <= 11; i++) {
            choix.add(new Issue.Choix("P" + i, Demande.pokemon("p" + i, "P" + i)));
        }
        Message m = Executeur.message(Issue.ambigu("Pokémon", "p", choix), null);
        assertEquals("[HatcheryDen] Plusieurs Pokémon pour « p » : P1 · P2 · P3 · P4 · P5 · P6 · P7 · P8 … (+3)", m.brut());
        assertEquals(8, m.morceaux().stream().filter(x -> x.clic != null).count());
    }
}
