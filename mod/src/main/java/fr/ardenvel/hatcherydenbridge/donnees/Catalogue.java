package fr.ardenvel.hatcherydenbridge.donnees;

import com.google.gson.JsonArray;
import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import fr.ardenvel.hatcherydenbridge.Json;
import fr.ardenvel.hatcherydenbridge.recherche.Chercheur.Candidat;
import fr.ardenvel.hatcherydenbridge.recherche.Chercheur.Nom;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/** Every name the mod resolves or completes, as the program's page listed them. Immutable once read. */
public final class Catalogue {
    private static final String[] ROMAINS = {
        "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};

    public final boolean connecte;
    public final boolean pixelmonworld;
    public final String etatPixelmonworld;
    public final List<Pokemon> pokemon;
    public final List<Lieu> lieux;
    public final List<Valeur> raretes;
    public final List<Valeur> types;
    public final List<Valeur> generations;
    private final List<Lieu> zones;

    private Catalogue(boolean connecte, boolean pixelmonworld, String etatPixelmonworld, List<Pokemon> pokemon,
        List<Lieu> lieux, List<Valeur> raretes, List<Valeur> types, List<Valeur> generations) {
        this.connecte = connecte;
        this.pixelmonworld = pixelmonworld;
        this.etatPixelmonworld = etatPixelmonworld;
        this.pokemon = Collections.unmodifiableList(pokemon);
        this.lieux = Collections.unmodifiableList(lieux);
        this.raretes = Collections.unmodifiableList(raretes);
        this.types = Collections.unmodifiableList(types);
        this.generations = Collections.unmodifiableList(generations);
        List<Lieu> z = new ArrayList<>();
        for (Lieu l : lieux) {
            if (l.zone == null) {
                z.add(l);
            }
        }
        this.zones = Collections.unmodifiableList(z);
    }

    /** The zones alone, without their sub-zones. */
    public List<Lieu> zones() {
        return zones;
    }

    public static Catalogue vide() {
        return lire(new JsonObject());
    }

    /**
     * Reads an answer of the bridge or the disk copy. Missing or mistyped members read as empty; a row's
     * server flag or a star count that is no integer fails with an unchecked error.
     */
    public static Catalogue lire(JsonObject o) {
        List<Pokemon> pokemon = new ArrayList<>();
        for (JsonElement e : liste(o, "pokemon")) {
            if (!e.isJsonArray()) {
                continue;
            }
            JsonArray ligne = e.getAsJsonArray();
            if (ligne.size() < 2 || !ligne.get(0).isJsonPrimitive() || !ligne.get(1).isJsonPrimitive()) {
                continue;
            }
            boolean surServeur = ligne.size() > 2 && ligne.get(2).isJsonPrimitive() && ligne.get(2).getAsInt() == 1;
            List<String> alias = new ArrayList<>();
            for (int i = 3; i < ligne.size(); i++) {
                if (ligne.get(i).isJsonPrimitive()) {
                    alias.add(ligne.get(i).getAsString());
                }
            }
            pokemon.add(new Pokemon(ligne.get(0).getAsString(), ligne.get(1).getAsString(), surServeur,
                pokemon.size(), alias));
        }

        List<Lieu> lieux = new ArrayList<>();
        for (JsonElement e : liste(o, "zones")) {
            if (!e.isJsonObject() || Json.texte(e.getAsJsonObject(), "cle").isEmpty()) {
                continue;
            }
            JsonObject z = e.getAsJsonObject();
            Lieu zone = new Lieu(Json.texte(z, "nom"), Json.texte(z, "cle"), Json.vrai(z, "horsCarte"), null, "",
                lieux.size());
            lieux.add(zone);
            for (JsonElement s : liste(z, "sous")) {
                if (!s.isJsonObject() || Json.texte(s.getAsJsonObject(), "cle").isEmpty()) {
                    continue;
                }
                JsonObject so = s.getAsJsonObject();
                String court = Json.texte(so, "nom");
                Lieu sous = new Lieu(zone.nom + " " + court, Json.texte(so, "cle"), zone.horsCarte, zone, court,
                    lieux.size());
                zone.sousZones.add(sous);
                lieux.add(sous);
            }
        }

        List<Valeur> raretes = new ArrayList<>();
        for (JsonElement e : liste(o, "raretes")) {
            if (!e.isJsonObject() || Json.texte(e.getAsJsonObject(), "slug").isEmpty()) {
                continue;
            }
            JsonObject r = e.getAsJsonObject();
            String slug = Json.texte(r, "slug");
            List<String> alias = new ArrayList<>();
            alias.add(Json.texte(r, "cle"));
            alias.add(slug);
            JsonElement etoiles = r.get("etoiles");
            if (etoiles != null && etoiles.isJsonPrimitive() && etoiles.getAsInt() > 0) {
                alias.add(Integer.toString(etoiles.getAsInt()));
            }
            raretes.add(new Valeur(Json.texte(r, "libelle"), slug, raretes.size(), alias));
        }

        List<Valeur> types = new ArrayList<>();
        for (JsonElement e : liste(o, "types")) {
            if (!e.isJsonPrimitive()) {
                continue;
            }
            String t = e.getAsString();
            List<String> alias = new ArrayList<>();
            if (t.equals("Électrik")) {
                alias.add("Électrique");
            } else if (t.equals("Ténèbres")) {
                alias.add("Ténèbre");
            }
            types.add(new Valeur(t, t, types.size(), alias));
        }

        List<Valeur> generations = new ArrayList<>();
        for (JsonElement e : liste(o, "generations")) {
            if (!e.isJsonPrimitive() || !e.getAsJsonPrimitive().isNumber()) {
                continue;
            }
            int n = e.getAsInt();
            List<String> alias = new ArrayList<>();
            alias.add("gen" + n);
            alias.add("g" + n);
            if (n >= 1 && n <= ROMAINS.length) {
                alias.add(ROMAINS[n - 1]);
            }
            generations.add(new Valeur(Integer.toString(n), Integer.toString(n), generations.size(), alias));
        }

        boolean connecte = Json.vrai(o, "connecte");
        boolean pixelmonworld = Json.vrai(o, "pixelmonworld");
        String etat = Json.texte(o, "etatPixelmonworld");
        if (etat.isEmpty()) {
            etat = pixelmonworld ? "ok" : connecte ? "refuse" : "sans-compte";
        }
        return new Catalogue(connecte, pixelmonworld, etat, pokemon, lieux, raretes, types, generations);
    }

    private static JsonArray liste(JsonObject o, String cle) {
        JsonElement e = o.get(cle);
        return e != null && e.isJsonArray() ? e.getAsJsonArray() : new JsonArray();
    }

    /** What the three kinds share: their names, folded once, and their place in the answer. */
    public abstract static class Entree implements Candidat {
        private final int ordre;
        private final List<Nom> noms;

        Entree(int ordre, String nom, List<String> alias, boolean sansVides) {
            this.ordre = ordre;
            List<Nom> n = new ArrayList<>();
            n.add(new Nom(nom));
            for (String a : alias) {
                if (!sansVides || !a.isEmpty()) {
                    n.add(new Nom(a));
                }
            }
            this.noms = Collections.unmodifiableList(n);
        }

        @Override
        public final List<Nom> noms() {
            return noms;
        }

        @Override
        public final int ordre() {
            return ordre;
        }

        @Override
        public final String toString() {
            return noms.get(0).brut;
        }
    }

    /** One Pokémon or form; a name with a bracket, such as "Dracaufeu (Méga X)", is a variant. */
    public static final class Pokemon extends Entree {
        public final String nom;
        public final String cle;
        public final boolean surServeur;

        Pokemon(String nom, String cle, boolean surServeur, int ordre, List<String> alias) {
            super(ordre, nom, alias, false);
            this.nom = nom;
            this.cle = cle;
            this.surServeur = surServeur;
        }

        @Override
        public boolean prioritaire() {
            return surServeur;
        }

        @Override
        public boolean variante() {
            return nom.contains("(");
        }
    }

    /** A zone of the server, or one of its sub-zones. */
    public static final class Lieu extends Entree {
        public final String nom;
        public final String cle;
        public final boolean horsCarte;
        /** The parent zone, null for a zone. */
        public final Lieu zone;
        /** A sub-zone's own name, empty for a zone. */
        public final String nomCourt;
        public final List<Lieu> sous;
        private final List<Lieu> sousZones = new ArrayList<>();

        Lieu(String nom, String cle, boolean horsCarte, Lieu zone, String nomCourt, int ordre) {
            super(ordre, nom, Collections.singletonList(cle), false);
            this.nom = nom;
            this.cle = cle;
            this.horsCarte = horsCarte;
            this.zone = zone;
            this.nomCourt = nomCourt;
            this.sous = Collections.unmodifiableList(sousZones);
        }

        /** The zone itself, or the parent of a sub-zone. */
        public Lieu zoneDe() {
            return zone == null ? this : zone;
        }

        @Override
        public boolean prioritaire() {
            return !horsCarte;
        }

        @Override
        public boolean variante() {
            return zone != null;
        }
    }

    /** A rarity, a type or a generation: {@code libelle} is shown, {@code code} is sent to the page. */
    public static final class Valeur extends Entree {
        public final String libelle;
        public final String code;

        public Valeur(String libelle, String code, int ordre, List<String> alias) {
            super(ordre, libelle, alias, true);
            this.libelle = libelle;
            this.code = code;
        }

        @Override
        public boolean prioritaire() {
            return true;
        }

        @Override
        public boolean variante() {
            return false;
        }
    }
}
