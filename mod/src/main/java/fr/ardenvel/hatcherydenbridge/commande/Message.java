package fr.ardenvel.hatcherydenbridge.commande;

import com.google.gson.JsonArray;
import com.google.gson.JsonObject;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * One chat message of the mod, in coloured pieces, some of them clickable. It becomes the game's chat
 * JSON through the JSON library only: a name from the program cannot add a click action or break it.
 */
public final class Message {
    public static final String PREFIXE = "[HatcheryDen] ";

    public static final class Morceau {
        public final String texte;
        public final String couleur;
        /** The request that clicking sends, or null. */
        public final Demande clic;
        /** The hover text, or null. */
        public final String survol;

        Morceau(String texte, String couleur, Demande clic, String survol) {
            this.texte = texte == null ? "" : texte;
            this.couleur = couleur;
            this.clic = clic;
            this.survol = survol;
        }
    }

    private final List<Morceau> morceaux = new ArrayList<>();

    /** A message without the prefix (the help's later lines). */
    public Message() {
    }

    /** A new message that begins with the prefix. */
    public static Message pp() {
        Message m = new Message();
        m.morceaux.add(new Morceau(PREFIXE, "gold", null, null));
        return m;
    }

    public Message texte(String s) {
        morceaux.add(new Morceau(s, "gray", null, null));
        return this;
    }

    /** What the player typed, names, commands. */
    public Message valeur(String s) {
        morceaux.add(new Morceau(s, "white", null, null));
        return this;
    }

    public Message lien(String libelle, Demande demande) {
        morceaux.add(new Morceau(libelle, "aqua", demande, "Ouvrir « " + libelle + " » dans HatcheryDen"));
        return this;
    }

    public List<Morceau> morceaux() {
        return Collections.unmodifiableList(morceaux);
    }

    /** The text alone, as the player reads it. */
    public String brut() {
        StringBuilder sb = new StringBuilder();
        for (Morceau m : morceaux) {
            sb.append(m.texte);
        }
        return sb.toString();
    }

    /** The chat component, compact; each link gets a fresh code in {@code liens}. */
    public String json(Liens liens) {
        JsonArray extra = new JsonArray();
        for (Morceau m : morceaux) {
            JsonObject o = new JsonObject();
            o.addProperty("text", m.texte);
            o.addProperty("color", m.couleur);
            if (m.clic != null) {
                JsonObject clic = new JsonObject();
                clic.addProperty("action", "run_command");
                clic.addProperty("value", liens.enregistrer(m.clic));
                o.add("clickEvent", clic);
                o.addProperty("underlined", true);
            }
            if (m.survol != null) {
                JsonObject survol = new JsonObject();
                survol.addProperty("action", "show_text");
                survol.addProperty("contents", m.survol);
                o.add("hoverEvent", survol);
            }
            extra.add(o);
        }
        JsonObject racine = new JsonObject();
        racine.addProperty("text", "");
        racine.add("extra", extra);
        return racine.toString();
    }

    @Override
    public String toString() {
        return brut();
    }
}
