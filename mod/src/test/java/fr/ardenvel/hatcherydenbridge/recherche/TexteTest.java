package fr.ardenvel.hatcherydenbridge.recherche;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.Arrays;
import java.util.Collections;
import java.util.Locale;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class TexteTest {
    @ParameterizedTest(name = "{0} → {1}")
    @CsvSource(delimiter = '|', value = {
        "Méga Dracaufeu X|mega dracaufeu x|megadracaufeux",
        "M. Mime|m mime|mmime",
        "Zone 01|zone 1|zone1",
        "Zone01|zone1|zone1",
        "Œuf|oeuf|oeuf",
        "Ægis STRASSE ß|aegis strasse ss|aegisstrassess",
        "007|7|7",
        "100|100|100",
        "0|0|0",
        "a 0 05 10 0x|a 0 5 10 0x|a05100x",
        "  Rattata d'Alola !! |rattata d alola|rattatadalola",
        "Électrik|electrik|electrik",
        "Ñ-ç--ü|n c u|ncu",
        "!!!|''|''",
    })
    void plieEtCompacte(String texte, String plie, String compact) {
        assertEquals(plie, Texte.plier(texte));
        assertEquals(compact, Texte.compact(texte));
    }

    @Test
    void leTexteAbsentPlieEnVide() {
        assertEquals("", Texte.plier(null));
        assertEquals("", Texte.compact(""));
        assertEquals(Collections.emptyList(), Texte.mots(null));
    }

    @Test
    void lesMotsOublientLesMotsVides() {
        assertEquals(Arrays.asList("rattata", "alola"), Texte.mots("Rattata d'Alola"));
        assertEquals(Arrays.asList("roi", "mer"), Texte.mots("Le Roi of THE  Mer"));
        assertEquals(Collections.emptyList(), Texte.mots("de la"));
    }

    // The folding must not depend on the player's language: "I" lower-cases to a dotless i in Turkish.
    @Test
    void lePliageNeDependPasDeLaLangueDuJoueur() {
        Locale avant = Locale.getDefault();
        try {
            Locale.setDefault(new Locale("tr", "TR"));
            assertEquals("pikachu iii", Texte.plier("PIKACHU III"));
        } finally {
            Locale.setDefault(avant);
        }
    }

    @ParameterizedTest(name = "{0} / {1} = {2}")
    @CsvSource({
        "pikachou,pikachu,1",
        "pikchau,pikachu,2",
        "ab,ba,1",
        "abc,ca,3",
        "'',abc,3",
        "dracaufeu,dracaufeu,0",
        "kitten,sitting,3",
    })
    void distanceDAlignementOptimal(String a, String b, int attendu) {
        assertEquals(attendu, Texte.distance(a, b));
        assertEquals(attendu, Texte.distance(b, a));
    }
}
