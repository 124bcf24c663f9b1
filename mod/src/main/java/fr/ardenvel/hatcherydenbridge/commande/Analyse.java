package fr.ardenvel.hatcherydenbridge.commande;

import fr.ardenvel.hatcherydenbridge.commande.Jetons.Jeton;
import fr.ardenvel.hatcherydenbridge.recherche.Texte;
import java.util.ArrayList;
import java.util.Collections;
import java.util.HashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.regex.Pattern;

/** A /hd line read once, the same way for running it and for completing it. */
public final class Analyse {
    public enum Genre {
        ACCUEIL, AIDE, POKEMON, ZONE, DEX, LIEN, LIBRE
    }

    private static final Pattern COMMANDE = Pattern.compile("^/hd(\\s.*)?$", Pattern.CASE_INSENSITIVE | Pattern.DOTALL);

    /** Sub-commands by the compact form of the first word. */
    public static final Map<String, Genre> SOUS_COMMANDES;

    static {
        Map<String, Genre> m = new HashMap<>();
        for (String mot : new String[] {"pokemon", "pokemons", "poke", "pkmn", "pk", "p"}) {
            m.put(mot, Genre.POKEMON);
        }
        for (String mot : new String[] {"zone", "zones", "z", "lieu"}) {
            m.put(mot, Genre.ZONE);
        }
        for (String mot : new String[] {"dex", "pokedex", "d", "filtre", "filtres"}) {
            m.put(mot, Genre.DEX);
        }
        for (String mot : new String[] {"aide", "help", "h"}) {
            m.put(mot, Genre.AIDE);
        }
        SOUS_COMMANDES = Collections.unmodifiableMap(m);
    }

    public final Genre genre;
    public final String texte;
    public final List<Jeton> jetons;

    private Analyse(Genre genre, String texte, List<Jeton> jetons) {
        this.genre = genre;
        this.texte = texte;
        this.jetons = Collections.unmodifiableList(jetons);
    }

    public static boolean estPourNous(String ligne) {
        return ligne != null && COMMANDE.matcher(ligne.trim()).matches();
    }

    /** The genre a first word selects, or null. */
    public static Genre sousCommande(String mot) {
        if ("?".equals(mot)) {
            return Genre.AIDE;
        }
        return SOUS_COMMANDES.get(Texte.compact(mot));
    }

    /** The analysis of a line for which {@link #estPourNous} is true. */
    public static Analyse analyser(String ligne) {
        String reste = ligne.trim().substring(3);
        List<Jeton> jetons = Jetons.decouper(reste);
        if (jetons.isEmpty()) {
            return new Analyse(Genre.ACCUEIL, "", Collections.<Jeton>emptyList());
        }
        Jeton premier = jetons.get(0);
        if (!premier.cite && premier.texte.startsWith("#")) {
            return new Analyse(Genre.LIEN, premier.texte.substring(1).toLowerCase(Locale.ROOT),
                Collections.<Jeton>emptyList());
        }
        Genre genre = premier.cite ? null : sousCommande(premier.texte);
        if (genre == null) {
            return new Analyse(Genre.LIBRE, reste.trim(), jetons);
        }
        List<Jeton> suite = new ArrayList<>(jetons.subList(1, jetons.size()));
        String texte = suite.isEmpty() ? "" : reste.substring(suite.get(0).debut).trim();
        return new Analyse(genre, texte, suite);
    }
}
