package fr.ardenvel.hatcherydenbridge.commande;

import static org.junit.jupiter.api.Assertions.assertEquals;

import fr.ardenvel.hatcherydenbridge.donnees.Catalogue;
import fr.ardenvel.hatcherydenbridge.donnees.TestCatalogue;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class CompleteurTest {
    private static final Catalogue OUVERT = TestCatalogue.ouvert();

    // What follows "/hd ", where the replacement starts, and the proposals in order.
    @ParameterizedTest(name = "[{0}]")
    @CsvSource(delimiter = '|', ignoreLeadingAndTrailingWhitespace = false, value = {
        "|0 [pokemon, zone, dex, aide]",
        "p|0 [pokemon]",
        "d|0 [dex]",
        "pik|0 [Pikachu]",
        "dr|0 [Dracaufeu, Dracaufeu (Méga X), Draco]",
        "\"m mi|0 [M. Mime]",
        "pokemon |8 []",
        "pokemon dra|8 [Dracaufeu, Dracaufeu (Méga X), Draco]",
        "pk  rattata d'al|4 [Rattata (Alola)]",
        "aide |5 []",
        "zone |5 [Zone 1, Zone 2, Zone 3, Zone 4, Zone 5, Zone 6, Zone 7, Zone 8, Zone 9, Zone 10, Zone 11, Zone 12, Arène]",
        "zone Zone 1|5 [Zone 1, Zone 10, Zone 11, Zone 12, Zone 1 Grotte, Zone 1 Plage]",
        "zone Zone 1 |12 [rare, type, generation, sous-zone]",
        "zone Zone 2 |12 [rare, type, generation]",
        "zone Zone 1 sous-zone |22 [Grotte, Plage, rare, type, generation]",
        "zone Zone 1 sous-zone Grotte |29 [Plage, rare, type, generation]",
        "zone Zone 1 rare Commun t|24 [Très Rare, type]",
        "dex |4 [rare, type, generation, zone]",
        "dex type Feu |13 [Eau, Fée, Électrik, Ténèbres, rare, generation, zone]",
        "dex type f|9 [Feu, Fée]",
        "dex type Feu g|13 [generation]",
        "dex gen 1 |10 [2, 3, rare, type, zone]",
        "dex rare Très R|9 [Très Rare]",
        "dex rare Rare É|14 [Épique]",
        "dex rare Rare Tr|14 [Très Rare]",
        "dex zone Zone 12 Ar|17 [Arène]"})
    void propositions(String texte, String attendu) {
        assertEquals(attendu, Completeur.suggerer(texte == null ? "" : texte, OUVERT).toString());
    }

    @ParameterizedTest(name = "[{0}]")
    @CsvSource(delimiter = '|', ignoreLeadingAndTrailingWhitespace = false, value = {
        "|0 [pokemon, zone, dex, aide]",
        "pik|0 []",
        "zone |5 []",
        "dex |4 [rare, type, generation, zone]",
        "dex type |9 [rare, generation, zone]"})
    void sansCatalogueSeulsLesMotsDuMod(String texte, String attendu) {
        assertEquals(attendu, Completeur.suggerer(texte == null ? "" : texte, null).toString());
    }
}
