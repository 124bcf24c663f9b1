package fr.ardenvel.hatcherydenbridge.recherche;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import fr.ardenvel.hatcherydenbridge.recherche.Chercheur.Candidat;
import fr.ardenvel.hatcherydenbridge.recherche.Chercheur.Choix;
import fr.ardenvel.hatcherydenbridge.recherche.Chercheur.Niveau;
import fr.ardenvel.hatcherydenbridge.recherche.Chercheur.Nom;
import fr.ardenvel.hatcherydenbridge.recherche.Chercheur.Trouve;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class ChercheurTest {
    /** A candidate of the tests: its own name, then aliases; "!" marks priority, "(" a variant. */
    static final class TestCandidat implements Candidat {
        final List<Nom> noms = new ArrayList<>();
        final boolean prioritaire;
        final int ordre;

        TestCandidat(int ordre, boolean prioritaire, String... noms) {
            this.ordre = ordre;
            this.prioritaire = prioritaire;
            for (String n : noms) {
                this.noms.add(new Nom(n));
            }
        }

        @Override
        public List<Nom> noms() {
            return noms;
        }

        @Override
        public boolean prioritaire() {
            return prioritaire;
        }

        @Override
        public boolean variante() {
            return noms.get(0).brut.contains("(");
        }

        @Override
        public int ordre() {
            return ordre;
        }

        @Override
        public String toString() {
            return noms.get(0).brut;
        }
    }

    static List<TestCandidat> candidats(String... noms) {
        List<TestCandidat> c = new ArrayList<>();
        for (String n : noms) {
            boolean prio = n.startsWith("!");
            c.add(new TestCandidat(c.size(), prio, (prio ? n.substring(1) : n).split("\\|")));
        }
        return c;
    }

    @ParameterizedTest(name = "{0} / {1} → {2}")
    @CsvSource(nullValues = "AUCUN", value = {
        "dracaufeu,Dracaufeu,EXACT",
        "DRACAUFEU,Dracaufeu,EXACT",
        "Dracaufeu!,Dracaufeu,EXACT",
        "mega dracaufeu x,Dracaufeu (Méga X),ENSEMBLE",
        "dracaufeu mega,Dracaufeu (Méga X),DEBUT",
        "mega drac,Dracaufeu (Méga X),MOTS",
        "drac,Dracaufeu,DEBUT",
        "caufeu,Dracaufeu,DEDANS",
        "m mime,M. Mime,EXACT",
        "mmime,M. Mime,EXACT",
        "de la,Dela Grotte,DEBUT",
        "de la,Grotte de la Mer,DEDANS",
        "de la,La De,AUCUN",
        "de la,Dela,EXACT",
        "x mega,Dracaufeu (Méga X),MOTS",
        "dra dra,Dracaufeu Draco,MOTS",
        "dra dra,Dracaufeu,AUCUN",
        "pika chu rai,Pikachu,AUCUN",
        "'',Pikachu,AUCUN",
        "pikachu,'',AUCUN",
    })
    void niveauDUnNom(String requete, String nom, Niveau attendu) {
        assertEquals(attendu, Chercheur.niveau(new Nom(requete), new Nom(nom)));
    }

    @Test
    void leRangVaDuNiveauAuNomProprePuisALaPrioriteALaFormeEtALOrdre() {
        List<TestCandidat> c = candidats("Dracaufeu (Méga X)", "Draco", "Dracaufeu", "Autre|drac", "!Dracolosse");
        List<String> ordre = new ArrayList<>();
        for (Trouve<TestCandidat> x : Chercheur.chercher(c, "drac")) {
            ordre.add(x.candidat + ":" + x.niveau + ":" + x.motsEnPlus + (x.parAlias ? ":alias" : ""));
        }
        assertEquals(Arrays.asList("Autre:EXACT:0:alias", "Dracolosse:DEBUT:0", "Draco:DEBUT:0", "Dracaufeu:DEBUT:0",
            "Dracaufeu (Méga X):DEBUT:2"), ordre);
    }

    @Test
    void leMeilleurNomDUnCandidatEstGardeAvecSesMotsEnPlus() {
        List<TestCandidat> c = candidats("Rattata (Alola)|Alolan Rattata|Rattata d'Alola");
        Trouve<TestCandidat> t = Chercheur.chercher(c, "rattata alolan").get(0);
        assertEquals(Niveau.ENSEMBLE, t.niveau);
        assertTrue(t.parAlias);
        assertEquals(0, t.motsEnPlus);
    }

    @ParameterizedTest(name = "{0} parmi {1} → {2}")
    @CsvSource(delimiter = ';', nullValues = "AUCUN", value = {
        // One found candidate wins whatever its level; two DEDANS never do.
        "caufeu;Dracaufeu,Pikachu;Dracaufeu",
        "ach;Pikachu,Rachid;AUCUN",
        // Two with no extra word: no winner.
        "drac;Dracaufeu,Dracaufeu (Méga X),Draco;AUCUN",
        // Exact beats begins-with.
        "dracaufeu;Dracaufeu (Méga X),Dracaufeu;Dracaufeu",
        // Two exact: the one with priority wins, and only if it is alone.
        "rattata;Rattata,!RATTATA;RATTATA",
        "rattata;!Rattata,!RATTATA;AUCUN",
        "rattata;Rattata,RATTATA;AUCUN",
        // Begins-with: the fewest extra words wins.
        "zone;Zone,Zone Sud Est,Zone Sud;Zone",
        "zone s;Zone Sud Est,Zone Sud;Zone Sud",
        "zon;Zone 1,Zone 2;AUCUN",
        "rien;Pikachu;AUCUN",
    })
    void choixDUnGagnant(String saisie, String noms, String gagnant) {
        Choix<TestCandidat> choix = Chercheur.choisir(Chercheur.chercher(candidats(noms.split(",")), saisie));
        assertEquals(gagnant, choix.unique == null ? null : choix.unique.toString());
    }

    @Test
    void sansGagnantTousRestentPossiblesDansLOrdre() {
        Choix<TestCandidat> choix = Chercheur.choisir(
            Chercheur.chercher(candidats("Dracaufeu (Méga X)", "Dracaufeu", "Draco", "Pikachu"), "drac"));
        assertNull(choix.unique);
        assertEquals("[Dracaufeu, Draco, Dracaufeu (Méga X)]", choix.possibles.toString());
    }

    @Test
    void prochesParDistanceAvecUnSeuilSelonLaLongueur() {
        List<TestCandidat> c = candidats("Pikachu", "Raichu", "Dracaufeu (Méga X)", "Dracaufeu", "!Pikachi");
        assertEquals("[Pikachu, Pikachi]", Chercheur.proches(c, "pikachou", 3).toString());
        assertEquals("[Pikachu]", Chercheur.proches(c, "pikachou", 1).toString());
        assertEquals("[Pikachu]", Chercheur.proches(c, "pikchau", 3).toString());
        assertEquals("[]", Chercheur.proches(c, "pk", 3).toString());
        // Same distance: priority first.
        assertEquals("[Pikachi, Pikachu]", Chercheur.proches(c, "pikachx", 3).toString());
        // A variant is compared whole; a plain name also by its first word.
        assertEquals("[Dracaufeu]", Chercheur.proches(c, "dracofeu", 3).toString());
        assertEquals("[Dracaufeu Sombre]",
            Chercheur.proches(candidats("Dracaufeu Sombre", "Dracaufeu (Méga X)"), "dracofeu", 3).toString());
    }
}
