package fr.ardenvel.hatcherydenbridge.commande;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTrue;

import fr.ardenvel.hatcherydenbridge.TestHorloge;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;

class LiensTest {
    private final TestHorloge horloge = new TestHorloge(1_700_000_000_000L);
    private final Liens liens = new Liens(horloge);

    private static String code(String commande) {
        return commande.substring("/hd #".length());
    }

    @Test
    void unLienSeCliqueAutantDeFoisQuIlVitQuinzeMinutes() {
        Demande d = Demande.pokemon("pikachu", "Pikachu");
        String commande = liens.enregistrer(d);
        assertTrue(commande.matches("/hd #[0-9a-f]{12}"), commande);
        assertNotEquals(commande, liens.enregistrer(d));
        assertSame(d, liens.prendre(code(commande)));
        assertSame(d, liens.prendre(code(commande)));
        assertTrue(liens.connu(commande));
        assertTrue(liens.connu("  /HD #" + code(commande).toUpperCase() + " "));
        horloge.avancer(Liens.DUREE_MS);
        assertSame(d, liens.prendre(code(commande)));
        horloge.avancer(1);
        assertNull(liens.prendre(code(commande)));
        assertFalse(liens.connu(commande));
    }

    @Test
    void auDelaDe256LesPlusVieuxSontOublies() {
        List<String> codes = new ArrayList<>();
        for (int i = 0; i < 300; i++) {
            codes.add(code(liens.enregistrer(Demande.pokemon("p" + i, "P" + i))));
        }
        for (int i = 0; i < 300; i++) {
            assertEquals(i >= 44, liens.prendre(codes.get(i)) != null, "lien " + i);
        }
    }

    @Test
    void seulsLesLiensDuModSontConnus() {
        String commande = liens.enregistrer(Demande.accueil());
        for (String ligne : new String[] {"/hd #000000000000", "/hd pokemon " + commande, "/hd \"#" + code(commande) + "\"",
            "/hdx #" + code(commande), "bonjour"}) {
            assertFalse(liens.connu(ligne), ligne);
        }
    }
}
