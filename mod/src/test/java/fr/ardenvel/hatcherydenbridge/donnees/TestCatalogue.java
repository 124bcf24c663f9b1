package fr.ardenvel.hatcherydenbridge.donnees;

import com.google.gson.JsonObject;
import fr.ardenvel.hatcherydenbridge.Json;

/** A small catalogue as the page writes it, with the names the tests play with. */
public final class TestCatalogue {
    private TestCatalogue() {
    }

    public static String texte(boolean pixelmonworld) {
        StringBuilder zones = new StringBuilder();
        zones.append("{\"nom\":\"Zone 1\",\"cle\":\"zone-1\",\"horsCarte\":false,"
            + "\"sous\":[{\"nom\":\"Grotte\",\"cle\":\"grotte\"},{\"nom\":\"Plage\",\"cle\":\"plage\"}]}");
        for (int i = 2; i <= 12; i++) {
            zones.append(",{\"nom\":\"Zone ").append(i).append("\",\"cle\":\"zone-").append(i)
                .append("\",\"horsCarte\":false,\"sous\":[]}");
        }
        zones.append(",{\"nom\":\"Arène\",\"cle\":\"arene\",\"horsCarte\":true}");
        String filtres = pixelmonworld
            ? ",\"zones\":[" + zones + "],"
                + "\"raretes\":[{\"libelle\":\"Commun\",\"cle\":\"commun\",\"slug\":\"commun\",\"etoiles\":1},"
                + "{\"libelle\":\"Rare\",\"cle\":\"rare\",\"slug\":\"rare\",\"etoiles\":3},"
                + "{\"libelle\":\"Épique\",\"cle\":\"epique\",\"slug\":\"epique\",\"etoiles\":4},"
                + "{\"libelle\":\"Très Rare\",\"cle\":\"tres-rare\",\"slug\":\"tres-rare\",\"etoiles\":0}],"
                + "\"types\":[\"Feu\",\"Eau\",\"Fée\",\"Électrik\",\"Ténèbres\"],"
                + "\"generations\":[1,2,3]"
            : ",\"zones\":[],\"raretes\":[],\"types\":[],\"generations\":[]";
        return "{\"ok\":true,\"connecte\":true,\"pixelmonworld\":" + pixelmonworld
            + ",\"etatPixelmonworld\":\"" + (pixelmonworld ? "ok" : "refuse") + "\","
            + "\"pokemon\":["
            + "[\"Dracaufeu\",\"charizard\",1,\"Charizard\"],"
            + "[\"Dracaufeu (Méga X)\",\"charizard-mega-x\",1],"
            + "[\"Draco\",\"dragonair\",0],"
            + "[\"Pikachu\",\"pikachu\",1],"
            + "[\"M. Mime\",\"mr-mime\",0,\"Mr. Mime\"],"
            + "[\"Rattata\",\"rattata\",1],"
            + "[\"Rattata (Alola)\",\"rattata-alola\",1,\"Alolan Rattata\",{\"x\":1},\"Rattata d'Alola\"]"
            + "]" + filtres + "}";
    }

    public static JsonObject json(boolean pixelmonworld) {
        return Json.objet(texte(pixelmonworld));
    }

    public static Catalogue ouvert() {
        return Catalogue.lire(json(true));
    }

    public static Catalogue ferme() {
        return Catalogue.lire(json(false));
    }
}
