package fr.ardenvel.hatcherydenbridge;

import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonParser;

public final class Json {
    private Json() {
    }

    /** The object a text holds, or null when it is empty, not JSON or not an object. */
    @SuppressWarnings("deprecation") // the game's Gson has only the instance parser
    public static JsonObject objet(String texte) {
        if (texte == null || texte.isEmpty()) {
            return null;
        }
        try {
            JsonElement e = new JsonParser().parse(texte);
            return e.isJsonObject() ? e.getAsJsonObject() : null;
        } catch (RuntimeException e) {
            return null;
        }
    }

    /** A member's text when it is a JSON primitive, else the empty text. */
    public static String texte(JsonObject objet, String cle) {
        JsonElement e = objet.get(cle);
        return e != null && e.isJsonPrimitive() ? e.getAsString() : "";
    }

    /** True only for a JSON boolean true. */
    public static boolean vrai(JsonObject objet, String cle) {
        JsonElement e = objet.get(cle);
        return e != null && e.isJsonPrimitive() && e.getAsJsonPrimitive().isBoolean() && e.getAsBoolean();
    }
}
