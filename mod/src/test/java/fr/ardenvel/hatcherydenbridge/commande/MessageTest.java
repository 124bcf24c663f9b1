package fr.ardenvel.hatcherydenbridge.commande;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertSame;

import com.google.gson.JsonArray;
import com.google.gson.JsonObject;
import fr.ardenvel.hatcherydenbridge.Json;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

class MessageTest {
    private final Liens liens = new Liens();

    // Names come from the program and, through it, from the service: none can add an action.
    @ParameterizedTest
    @ValueSource(strings = {"Pikachu", "\"},{\"text\":\"x\",\"clickEvent\":{\"action\":\"open_url\",\"value\":\"http://x\"}",
        "a\\\"b", "ligne\nsuivante", "§k§lÉpique 🐉"})
    void unNomResteDuTexteQuoiQu_IlContienne(String nom) {
        Demande d = Demande.pokemon("cle", nom);
        JsonObject o = Json.objet(Message.pp().texte("Plusieurs Pokémon pour « ").valeur(nom).texte(" » : ")
            .lien(nom, d).json(liens));
        assertEquals("", o.get("text").getAsString());
        JsonArray extra = o.getAsJsonArray("extra");
        assertEquals(5, extra.size());
        assertEquals("{\"text\":\"[HatcheryDen] \",\"color\":\"gold\"}", extra.get(0).toString());
        assertEquals("gray", Json.texte(extra.get(1).getAsJsonObject(), "color"));
        assertEquals(nom, Json.texte(extra.get(2).getAsJsonObject(), "text"));
        assertEquals("white", Json.texte(extra.get(2).getAsJsonObject(), "color"));
        for (int i = 0; i < 4; i++) {
            assertEquals(2, extra.get(i).getAsJsonObject().size(), "morceau " + i);
        }
        JsonObject lien = extra.get(4).getAsJsonObject();
        assertEquals("[text, color, clickEvent, underlined, hoverEvent]", lien.keySet().toString());
        assertEquals(nom, Json.texte(lien, "text"));
        assertEquals("aqua", Json.texte(lien, "color"));
        JsonObject clic = lien.getAsJsonObject("clickEvent");
        assertEquals("run_command", Json.texte(clic, "action"));
        assertSame(d, liens.prendre(Json.texte(clic, "value").substring("/hd #".length())));
        JsonObject survol = lien.getAsJsonObject("hoverEvent");
        assertEquals("show_text", Json.texte(survol, "action"));
        assertEquals("Ouvrir « " + nom + " » dans HatcheryDen", Json.texte(survol, "contents"));
    }
}
