package net.minecraft.util.text;

import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonParser;

// Test-time version: a component keeps the chat JSON it was made from.
public interface ITextComponent {
    String getString();

    final class Texte implements ITextComponent {
        public final JsonObject json;

        Texte(JsonObject json) {
            this.json = json;
        }

        // What the player reads: the text of the component and of its pieces, in order.
        @Override
        public String getString() {
            StringBuilder sb = new StringBuilder(json.get("text").getAsString());
            if (json.has("extra")) {
                for (JsonElement e : json.getAsJsonArray("extra")) {
                    sb.append(e.getAsJsonObject().get("text").getAsString());
                }
            }
            return sb.toString();
        }

        @Override
        public String toString() {
            return getString();
        }
    }

    class Serializer {
        @SuppressWarnings("deprecation")
        private static ITextComponent func_240643_a_(String json) {
            return new Texte(new JsonParser().parse(json).getAsJsonObject());
        }
    }
}
