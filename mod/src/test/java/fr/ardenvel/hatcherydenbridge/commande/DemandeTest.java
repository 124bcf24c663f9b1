package fr.ardenvel.hatcherydenbridge.commande;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.Arrays;
import java.util.Collections;
import org.junit.jupiter.api.Test;

class DemandeTest {
    @Test
    void corpsDesTroisCibles() {
        assertEquals("{\"cible\":\"accueil\"}", Demande.accueil().json().toString());
        assertEquals("HatcheryDen", Demande.accueil().libelle);
        assertEquals("{\"cible\":\"pokemon\",\"cle\":\"charizard-mega-x\"}",
            Demande.pokemon("charizard-mega-x", "Dracaufeu (Méga X)").json().toString());
        assertEquals("{\"cible\":\"filtres\",\"lieux\":[\"zone-1\"],\"raretes\":[\"rare\"],\"types\":[\"Feu\",\"Eau\"],"
            + "\"generations\":[1,3]}", Demande.filtres(Collections.singletonList("zone-1"),
                Collections.singletonList("rare"), Arrays.asList("Feu", "Eau"), Arrays.asList(1, 3), "Zone 1").json()
                .toString());
    }
}
