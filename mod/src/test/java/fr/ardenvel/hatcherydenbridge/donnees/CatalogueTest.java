package fr.ardenvel.hatcherydenbridge.donnees;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import fr.ardenvel.hatcherydenbridge.Json;
import fr.ardenvel.hatcherydenbridge.donnees.Catalogue.Lieu;
import fr.ardenvel.hatcherydenbridge.donnees.Catalogue.Pokemon;
import fr.ardenvel.hatcherydenbridge.donnees.Catalogue.Valeur;
import fr.ardenvel.hatcherydenbridge.recherche.Chercheur.Candidat;
import fr.ardenvel.hatcherydenbridge.recherche.Chercheur.Nom;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class CatalogueTest {
    private static Catalogue lire(String json) {
        return Catalogue.lire(Json.objet(json));
    }

    private static String noms(Candidat c) {
        List<String> noms = new ArrayList<>();
        for (Nom n : c.noms()) {
            noms.add(n.brut);
        }
        return String.join("|", noms);
    }

    @Test
    void lignesDePokemon() {
        Catalogue c = lire("{\"pokemon\":[[\"Pikachu\",\"pikachu\"],"
            + "[\"Rattata (Alola)\",\"rattata-alola\",1,\"Alolan Rattata\",{\"x\":1},\"Rattata d'Alola\"],"
            + "[\"Seul\"],\"texte\",[{},\"x\"],[\"Dracaufeu\",\"charizard\",0],[\"Mew\",\"mew\",\"1\"]]}");
        assertEquals(4, c.pokemon.size());
        Pokemon pikachu = c.pokemon.get(0);
        assertEquals("pikachu", pikachu.cle);
        assertFalse(pikachu.surServeur);
        assertFalse(pikachu.variante());
        assertEquals("Pikachu", noms(pikachu));
        Pokemon rattata = c.pokemon.get(1);
        assertTrue(rattata.surServeur && rattata.prioritaire() && rattata.variante());
        assertEquals("Rattata (Alola)|Alolan Rattata|Rattata d'Alola", noms(rattata));
        assertEquals(1, rattata.ordre());
        assertEquals(2, c.pokemon.get(2).ordre());
        assertFalse(c.pokemon.get(2).surServeur);
        assertTrue(c.pokemon.get(3).surServeur);
    }

    @Test
    void unDrapeauServeurQuiNEstPasUnEntierFaitEchouerLaLecture() {
        assertThrows(NumberFormatException.class, () -> lire("{\"pokemon\":[[\"Mew\",\"mew\",\"oui\"]]}"));
        assertThrows(NumberFormatException.class,
            () -> lire("{\"raretes\":[{\"libelle\":\"Rare\",\"slug\":\"rare\",\"etoiles\":\"trois\"}]}"));
    }

    @Test
    void zonesEtSousZonesAplaties() {
        Catalogue c = lire("{\"zones\":[{\"nom\":\"Zone 1\",\"cle\":\"zone-1\",\"horsCarte\":false,"
            + "\"sous\":[{\"nom\":\"Grotte\",\"cle\":\"grotte\"},{\"nom\":\"Sans clé\"}]},"
            + "{\"nom\":\"Sans clé\",\"sous\":[{\"nom\":\"Perdue\",\"cle\":\"perdue\"}]},"
            + "{\"nom\":\"Arène\",\"cle\":\"arene\",\"horsCarte\":true,\"sous\":[{\"nom\":\"Hall\",\"cle\":\"hall\"}]}]}");
        assertEquals("[Zone 1, Zone 1 Grotte, Arène, Arène Hall]", c.lieux.toString());
        assertEquals("[Zone 1, Arène]", c.zones().toString());
        Lieu zone = c.lieux.get(0);
        Lieu grotte = c.lieux.get(1);
        assertNull(zone.zone);
        assertEquals("", zone.nomCourt);
        assertEquals("[Zone 1 Grotte]", zone.sous.toString());
        assertSame(zone, grotte.zone);
        assertEquals("Grotte", grotte.nomCourt);
        assertEquals("grotte", grotte.cle);
        assertEquals("Zone 1 Grotte|grotte", noms(grotte));
        assertTrue(grotte.variante() && grotte.prioritaire() && !zone.variante());
        Lieu hall = c.lieux.get(3);
        assertTrue(hall.horsCarte);
        assertFalse(hall.prioritaire());
        assertEquals(3, hall.ordre());
    }

    @ParameterizedTest(name = "génération {0} → {1}")
    @CsvSource(delimiter = '|', value = {"1|1|gen1|g1|I", "8|8|gen8|g8|VIII", "12|12|gen12|g12|XII", "13|13|gen13|g13|",
        "0|0|gen0|g0|"})
    void nomsDUneGeneration(int n, String libelle, String gen, String g, String romain) {
        Valeur v = lire("{\"generations\":[" + n + "]}").generations.get(0);
        assertEquals(n + "", v.code);
        assertEquals(libelle + "|" + gen + "|" + g + (romain == null ? "" : "|" + romain), noms(v));
    }

    @Test
    void uneGenerationEcriteEnTexteEstIgnoree() {
        assertEquals("[2]", lire("{\"generations\":[\"3\",2,{}]}").generations.toString());
    }

    @Test
    void raretesEtTypes() {
        Catalogue c = lire("{\"raretes\":[{\"libelle\":\"Rare\",\"cle\":\"r\",\"slug\":\"rare\",\"etoiles\":3},"
            + "{\"libelle\":\"Commun\",\"slug\":\"commun\",\"etoiles\":0},{\"libelle\":\"Sans slug\"},"
            + "{\"libelle\":\"Épique\",\"slug\":\"epique\",\"etoiles\":{}}],"
            + "\"types\":[\"Feu\",\"Électrik\",\"Ténèbres\",{\"x\":1}]}");
        assertEquals("Rare|r|rare|3", noms(c.raretes.get(0)));
        assertEquals("Commun|commun", noms(c.raretes.get(1)));
        assertEquals("Épique|epique", noms(c.raretes.get(2)));
        assertEquals("rare", c.raretes.get(0).code);
        assertEquals(2, c.raretes.get(2).ordre());
        assertEquals("Feu", noms(c.types.get(0)));
        assertEquals("Électrik|Électrique", noms(c.types.get(1)));
        assertEquals("Ténèbres|Ténèbre", noms(c.types.get(2)));
        assertEquals(3, c.types.size());
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        "{\"etatPixelmonworld\":\"hors-ligne\",\"connecte\":true}|hors-ligne",
        "{\"pixelmonworld\":true}|ok",
        "{\"pixelmonworld\":false,\"connecte\":true}|refuse",
        "{\"connecte\":\"true\"}|sans-compte",
        "{}|sans-compte",
    })
    void etatDuPokedexDuServeur(String json, String etat) {
        assertEquals(etat, lire(json).etatPixelmonworld);
    }

    @Test
    void leCatalogueVideNAAucunCandidat() {
        Catalogue v = Catalogue.vide();
        assertTrue(v.pokemon.isEmpty() && v.lieux.isEmpty() && v.types.isEmpty());
        assertFalse(v.connecte || v.pixelmonworld);
        assertEquals("sans-compte", v.etatPixelmonworld);
        assertTrue(lire("{\"pokemon\":{},\"zones\":\"x\",\"types\":null}").pokemon.isEmpty());
    }
}
