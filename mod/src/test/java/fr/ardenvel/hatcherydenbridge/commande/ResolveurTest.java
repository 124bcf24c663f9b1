package fr.ardenvel.hatcherydenbridge.commande;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;

import fr.ardenvel.hatcherydenbridge.commande.Resolveur.Categorie;
import fr.ardenvel.hatcherydenbridge.commande.Resolveur.Sections;
import fr.ardenvel.hatcherydenbridge.donnees.Catalogue;
import fr.ardenvel.hatcherydenbridge.donnees.TestCatalogue;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class ResolveurTest {
    private static final Catalogue OUVERT = TestCatalogue.ouvert();
    private static final Catalogue FERME = TestCatalogue.ferme();

    static String decrire(Issue i) {
        if (i.genre == Issue.Genre.OUVRIR) {
            return "OUVRIR " + i.demande.json() + " " + i.demande.libelle;
        }
        List<String> choix = new ArrayList<>();
        for (Issue.Choix c : i.choix) {
            choix.add(c.libelle);
        }
        return (i.genre + (i.sujet.isEmpty() ? "" : " " + i.sujet) + " «" + i.cherche + "» " + (choix.isEmpty() ? "" : choix + " ") + i.detail).trim();
    }

    private static String decrire(Sections s) {
        StringBuilder sb = new StringBuilder("libres=" + s.sansMotCle);
        for (Map.Entry<Categorie, List<Jetons.Jeton>> e : s.parCategorie.entrySet()) {
            sb.append(' ').append(e.getKey()).append('=').append(e.getValue());
        }
        return sb.append(" courante=").append(s.courante).toString();
    }

    @ParameterizedTest(name = "[{0}]")
    @CsvSource(delimiter = '|', value = {
        "Arène rare Rare Épique type Feu gen 1 3"
            + "|libres=[Arène] RARETE=[Rare, Épique] TYPE=[Feu] GENERATION=[1, 3] courante=GENERATION",
        "zone Zone 1 rare Rare|libres=[] LIEU=[Zone, 1] RARETE=[Rare] courante=RARETE",
        "sous zone Grotte|libres=[] SOUS_ZONE=[] LIEU=[Grotte] courante=LIEU",
        "rare rare Rare|libres=[] RARETE=[rare, Rare] courante=RARETE",
        "type Feu rare Commun types Eau|libres=[] TYPE=[Feu, Eau] RARETE=[Commun] courante=TYPE",
        "type rare Feu|libres=[] TYPE=[] RARETE=[Feu] courante=RARETE",
        "\"type\" Feu|libres=[\"type\", Feu] courante=null",
        "''|libres=[] courante=null",
    })
    void sectionsDesFiltres(String texte, String attendu) {
        assertEquals(attendu, decrire(Resolveur.sections(OUVERT, Jetons.decouper(texte == null ? "" : texte))));
    }

    @ParameterizedTest(name = "{0} → {1}")
    @CsvSource(delimiter = '|', value = {"Zone 1 rare Rare|2", "Zone 1 zone Zone 2|5", "rare|0", "Zone 1|2",
        "Zone \"rare\" x|3"})
    void finDuNomDUneZone(String texte, int attendu) {
        assertEquals(attendu, Resolveur.finDuNom(Jetons.decouper(texte)));
    }

    @ParameterizedTest(name = "{0} → {1} {2}")
    @CsvSource(delimiter = '|', nullValues = "-", value = {"Zone 1 rare|2|Zone 1", "Zone 12 x|2|Zone 12",
        "zone-3|1|Zone 3", "Zone 1 Grotte type|3|Zone 1 Grotte", "Zone|0|-", "''|0|-"})
    void prefixeDeLieu(String texte, int nombre, String lieu) {
        Resolveur.Lecture<Catalogue.Lieu> l = Resolveur.prefixeLieu(OUVERT, Jetons.decouper(texte == null ? "" : texte));
        assertEquals(nombre, l.nombre);
        assertEquals(lieu, l.valeur == null ? null : l.valeur.nom);
    }

    private static final String FILTRES_VIDES = "\"raretes\":[],\"types\":[],\"generations\":[]}";

    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        "/hd|OUVRIR {\"cible\":\"accueil\"} HatcheryDen",
        "/hd pokemon|INVALIDE Pokémon «» /hd pokemon <nom> — par exemple /hd pokemon Dracaufeu",
        "/hd pokemon ...|INVALIDE Pokémon «...» /hd pokemon <nom> — par exemple /hd pokemon Dracaufeu",
        "/hd pokemon dracaufeu|OUVRIR {\"cible\":\"pokemon\",\"cle\":\"charizard\"} Dracaufeu",
        "/hd p mega dracaufeu x|OUVRIR {\"cible\":\"pokemon\",\"cle\":\"charizard-mega-x\"} Dracaufeu (Méga X)",
        "/hd pokemon drac|AMBIGU Pokémon «drac» [Dracaufeu, Dracaufeu (Méga X), Draco]",
        "/hd pokemon pikachou|INTROUVABLE Pokémon «pikachou» [Pikachu]",
        "/hd pokemon zzzzzz|INTROUVABLE Pokémon «zzzzzz»",
        "/hd m mime|OUVRIR {\"cible\":\"pokemon\",\"cle\":\"mr-mime\"} M. Mime",
        "/hd Mr Mime|OUVRIR {\"cible\":\"pokemon\",\"cle\":\"mr-mime\"} M. Mime",
        "/hd rattata alolan|OUVRIR {\"cible\":\"pokemon\",\"cle\":\"rattata-alola\"} Rattata (Alola)",
        "/hd zone Zone 1 rare Rare Épique type Feu|OUVRIR {\"cible\":\"filtres\",\"lieux\":[\"zone-1\"],"
            + "\"raretes\":[\"rare\",\"epique\"],\"types\":[\"Feu\"],\"generations\":[]} Zone 1",
        "/hd zone \"Zone 1\", rare \"Très Rare\"|OUVRIR {\"cible\":\"filtres\",\"lieux\":[\"zone-1\"],"
            + "\"raretes\":[\"tres-rare\"],\"types\":[],\"generations\":[]} Zone 1",
        "/hd zone Zone 1 rare tres rare commun|OUVRIR {\"cible\":\"filtres\",\"lieux\":[\"zone-1\"],"
            + "\"raretes\":[\"tres-rare\",\"commun\"],\"types\":[],\"generations\":[]} Zone 1",
        "/hd dex Feu Eau|OUVRIR {\"cible\":\"filtres\",\"lieux\":[],\"raretes\":[],\"types\":[\"Feu\",\"Eau\"],"
            + "\"generations\":[]} Pokédex PixelmonWorld",
        "/hd dex fe|INVALIDE valeur «fe» « fe » n'est ni une zone, ni une rareté, ni un type, ni une génération. "
            + "Précise-le : rare …, type …, generation …",
        "/hd dex type fe|INVALIDE type «fe» Possibles : Feu, Eau, Fée, Électrik, Ténèbres",
        "/hd dex type feu fée Feu electrique|OUVRIR {\"cible\":\"filtres\",\"lieux\":[],\"raretes\":[],"
            + "\"types\":[\"Feu\",\"Fée\",\"Électrik\"],\"generations\":[]} Pokédex PixelmonWorld",
        "/hd dex 3|OUVRIR {\"cible\":\"filtres\",\"lieux\":[],\"raretes\":[\"rare\"],\"types\":[],\"generations\":[]}"
            + " Pokédex PixelmonWorld",
        "/hd dex gen 3|OUVRIR {\"cible\":\"filtres\",\"lieux\":[]," + "\"raretes\":[],\"types\":[],\"generations\":[3]}"
            + " Pokédex PixelmonWorld",
        "/hd dex g3 gen3 III|OUVRIR {\"cible\":\"filtres\",\"lieux\":[],\"raretes\":[],\"types\":[],\"generations\":[3]}"
            + " Pokédex PixelmonWorld",
        "/hd dex gen 4|INVALIDE génération «4» Possibles : 1, 2, 3",
        "/hd dex type|INVALIDE type «» Après « type », nomme au moins un type : Feu, Eau, Fée, Électrik, Ténèbres",
        "/hd dex rare|INVALIDE rareté «» Après « rare », nomme au moins une rareté : Commun, Rare, Épique, Très Rare",
        "/hd zone Zone 1 sous-zone Grotte|OUVRIR {\"cible\":\"filtres\",\"lieux\":[\"grotte\"]," + FILTRES_VIDES
            + " Zone 1 Grotte",
        "/hd zone Zone 1 sz grot plage|OUVRIR {\"cible\":\"filtres\",\"lieux\":[\"grotte\",\"plage\"],"
            + FILTRES_VIDES + " Zone 1 Grotte, Zone 1 Plage",
        "/hd zone Zone 1 sous-zone|INVALIDE sous-zone «» Après « sous-zone », nomme au moins une sous-zone : Grotte, Plage",
        "/hd zone Zone 1 sous-zone Sable|INVALIDE sous-zone «Sable» Possibles : Grotte, Plage",
        "/hd dex sous-zone Grotte|INVALIDE sous-zone «» Nomme d'abord la zone : /hd zone <zone> sous-zone <nom>",
        "/hd zone Zone 2 sous-zone Grotte|INVALIDE sous-zone «» Cette zone n'a pas de sous-zone.",
        "/hd zone Zon|AMBIGU zone «Zon» [Zone 1, Zone 2, Zone 3, Zone 4, Zone 5, Zone 6, Zone 7, Zone 8]",
        "/hd zone Zon type fe|INVALIDE type «fe» Possibles : Feu, Eau, Fée, Électrik, Ténèbres",
        "/hd zone Zoen 1|INTROUVABLE zone «Zoen 1» [Zone 1]",
        "/hd zone|INVALIDE zone «» /hd zone <zone> — par exemple /hd zone Zone 1 rare Rare Épique",
        "/hd zone rare Rare|INVALIDE zone «» Nomme la zone avant les filtres : /hd zone <zone> rare …",
        "/hd zone Aren rare Commun|OUVRIR {\"cible\":\"filtres\",\"lieux\":[\"arene\"],\"raretes\":[\"commun\"],"
            + "\"types\":[],\"generations\":[]} Arène",
        "/hd zone Zone 1 zone Zone 2|OUVRIR {\"cible\":\"filtres\",\"lieux\":[\"zone-1\",\"zone-2\"]," + FILTRES_VIDES
            + " Zone 1, Zone 2",
        "/hd dex zone Zone 1 Grotte|OUVRIR {\"cible\":\"filtres\",\"lieux\":[\"grotte\"]," + FILTRES_VIDES
            + " Zone 1 Grotte",
        "/hd Arène type Feu|OUVRIR {\"cible\":\"filtres\",\"lieux\":[\"arene\"],\"raretes\":[],\"types\":[\"Feu\"],"
            + "\"generations\":[]} Arène",
        "/hd Arène type fe|INVALIDE commande «Arène type fe»",
        "/hd pikachu rare|INVALIDE commande «pikachu rare»",
        "/hd drac|AMBIGU Pokémon «drac» [Dracaufeu, Dracaufeu (Méga X), Draco]",
        "/hd aide|INVALIDE commande «»",
    })
    void resolutionAvecLePokedexOuvert(String ligne, String attendu) {
        assertEquals(attendu, decrire(Resolveur.resoudre(Analyse.analyser(ligne), OUVERT)));
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        "/hd zone Zone 1|INACCESSIBLE «»",
        "/hd dex type Feu|INACCESSIBLE «»",
        "/hd Arène|INVALIDE commande «Arène»",
        "/hd pikachu|OUVRIR {\"cible\":\"pokemon\",\"cle\":\"pikachu\"} Pikachu",
    })
    void resolutionAvecLePokedexFerme(String ligne, String attendu) {
        assertEquals(attendu, decrire(Resolveur.resoudre(Analyse.analyser(ligne), FERME)));
    }

    @Test
    void lesPropositionsDUneZoneAmbigueEmportentChacuneSesFiltres() {
        Issue i = Resolveur.resoudre(Analyse.analyser("/hd zone Zon type Feu"), OUVERT);
        assertEquals(Issue.Genre.AMBIGU, i.genre);
        assertEquals("{\"cible\":\"filtres\",\"lieux\":[\"zone-2\"],\"raretes\":[],\"types\":[\"Feu\"],\"generations\":[]}",
            i.choix.get(1).demande.json().toString());
        Issue perdu = Resolveur.resoudre(Analyse.analyser("/hd zone Zoen 1 type Feu"), OUVERT);
        assertEquals("{\"cible\":\"filtres\",\"lieux\":[\"zone-1\"]," + FILTRES_VIDES,
            perdu.choix.get(0).demande.json().toString());
    }

    @Test
    void laLectureIndulgenteSauteCeQuElleNeConnaitPas() {
        Resolveur.Filtres f = Resolveur.filtres(OUVERT, Jetons.decouper("xyz type fe Feu rare sous-zone Grot gen"), null,
            true);
        assertNull(f.erreur());
        assertEquals("[Feu]", f.types.toString());
        assertEquals("[] [] [] []", f.raretes + " " + f.sousZones + " " + f.generations + " " + f.lieux);
        Resolveur.Filtres z = Resolveur.filtres(OUVERT, Jetons.decouper("sous-zone Grot Grotte"),
            OUVERT.lieux.get(0), true);
        assertEquals("[Zone 1 Grotte]", z.lieux.toString());
    }
}
