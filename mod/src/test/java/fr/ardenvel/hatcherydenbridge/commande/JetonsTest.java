package fr.ardenvel.hatcherydenbridge.commande;

import static org.junit.jupiter.api.Assertions.assertEquals;

import fr.ardenvel.hatcherydenbridge.commande.Jetons.Jeton;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class JetonsTest {
    /** Each token as text@start-end, quoted ones between double quotes. */
    static String decrire(List<Jeton> jetons) {
        List<String> d = new ArrayList<>();
        for (Jeton j : jetons) {
            d.add(j + "@" + j.debut + "-" + j.fin);
        }
        return String.join(" ", d);
    }

    @ParameterizedTest(name = "[{0}]")
    @CsvSource(delimiter = '|', value = {
        "Zone 1 rare|Zone@0-4 1@5-6 rare@7-11",
        "'  a,,b \t c '|a@2-3 b@5-6 c@9-10",
        "\"Zone 1\"rare|\"Zone 1\"@0-8 rare@8-12",
        "\"Zone 1\", rare Rare|\"Zone 1\"@0-8 rare@10-14 Rare@15-19",
        "\"Mr Mime|\"Mr Mime\"@0-8",
        "ab\"cd ef\"|ab\"cd@0-5 ef\"@6-9",
        "\"\" x|\"\"@0-2 x@3-4",
        "''|''",
    })
    void decoupage(String texte, String attendu) {
        assertEquals(attendu == null ? "" : attendu, decrire(Jetons.decouper(texte == null ? "" : texte)));
    }

    @ParameterizedTest(name = "[{0}] → {1}")
    @CsvSource(delimiter = '|', value = {
        "''|true",
        "'pokemon '|true",
        "pokemon,|true",
        "pokemon|false",
        "'\"Zone 1 '|false",
        "'\"Zone 1\" '|true",
    })
    void finEntreDeuxJetons(String texte, boolean attendu) {
        assertEquals(attendu, Jetons.finiParSeparateur(texte == null ? "" : texte));
    }

    @ParameterizedTest(name = "{1}..{2} de [{0}]")
    @CsvSource(delimiter = '|', value = {"a  b,c d|0|3|a b c", "a b|1|1|''", "\"Zone 1\" x|0|2|Zone 1 x"})
    void jointure(String texte, int de, int a, String attendu) {
        assertEquals(attendu == null ? "" : attendu, Jetons.joindre(Jetons.decouper(texte), de, a));
    }
}
