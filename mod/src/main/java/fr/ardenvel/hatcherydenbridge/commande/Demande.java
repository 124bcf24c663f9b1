package fr.ardenvel.hatcherydenbridge.commande;

import com.google.gson.JsonArray;
import com.google.gson.JsonObject;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/** One request to open something in the program, as sent to "/minecraft/ouvrir". Immutable. */
public final class Demande {
    public static final String ACCUEIL = "accueil";
    public static final String POKEMON = "pokemon";
    public static final String FILTRES = "filtres";

    public final String cible;
    public final String cle;
    public final List<String> lieux;
    public final List<String> raretes;
    public final List<String> types;
    public final List<Integer> generations;
    /** What the player reads when the page gives no title. */
    public final String libelle;

    private Demande(String cible, String cle, List<String> lieux, List<String> raretes, List<String> types,
        List<Integer> generations, String libelle) {
        this.cible = cible;
        this.cle = cle;
        this.lieux = Collections.unmodifiableList(new ArrayList<>(lieux));
        this.raretes = Collections.unmodifiableList(new ArrayList<>(raretes));
        this.types = Collections.unmodifiableList(new ArrayList<>(types));
        this.generations = Collections.unmodifiableList(new ArrayList<>(generations));
        this.libelle = libelle;
    }

    public static Demande accueil() {
        return new Demande(ACCUEIL, "", Collections.<String>emptyList(), Collections.<String>emptyList(),
            Collections.<String>emptyList(), Collections.<Integer>emptyList(), "HatcheryDen");
    }

    public static Demande pokemon(String cle, String libelle) {
        return new Demande(POKEMON, cle, Collections.<String>emptyList(), Collections.<String>emptyList(),
            Collections.<String>emptyList(), Collections.<Integer>emptyList(), libelle);
    }

    public static Demande filtres(List<String> lieux, List<String> raretes, List<String> types,
        List<Integer> generations, String libelle) {
        return new Demande(FILTRES, "", lieux, raretes, types, generations, libelle);
    }

    /** The body: "cible" first, then "cle" for a sheet, or the four lists for filters. */
    public JsonObject json() {
        JsonObject o = new JsonObject();
        o.addProperty("cible", cible);
        if (POKEMON.equals(cible)) {
            o.addProperty("cle", cle);
        } else if (FILTRES.equals(cible)) {
            o.add("lieux", textes(lieux));
            o.add("raretes", textes(raretes));
            o.add("types", textes(types));
            JsonArray g = new JsonArray();
            for (Integer n : generations) {
                g.add(n);
            }
            o.add("generations", g);
        }
        return o;
    }

    private static JsonArray textes(List<String> valeurs) {
        JsonArray a = new JsonArray();
        for (String v : valeurs) {
            a.add(v);
        }
        return a;
    }

    @Override
    public String toString() {
        return json().toString();
    }
}
