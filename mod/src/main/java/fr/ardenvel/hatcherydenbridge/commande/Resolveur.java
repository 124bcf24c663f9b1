package fr.ardenvel.hatcherydenbridge.commande;

import fr.ardenvel.hatcherydenbridge.commande.Jetons.Jeton;
import fr.ardenvel.hatcherydenbridge.donnees.Catalogue;
import fr.ardenvel.hatcherydenbridge.donnees.Catalogue.Lieu;
import fr.ardenvel.hatcherydenbridge.donnees.Catalogue.Pokemon;
import fr.ardenvel.hatcherydenbridge.donnees.Catalogue.Valeur;
import fr.ardenvel.hatcherydenbridge.recherche.Chercheur;
import fr.ardenvel.hatcherydenbridge.recherche.Chercheur.Candidat;
import fr.ardenvel.hatcherydenbridge.recherche.Chercheur.Nom;
import fr.ardenvel.hatcherydenbridge.recherche.Texte;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.HashMap;
import java.util.IdentityHashMap;
import java.util.LinkedHashMap;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * Turns typed names into the keys the page knows. Local and deterministic: the page only checks the keys,
 * it never guesses. Pure functions, run on the worker for commands and on the game thread for completion.
 */
public final class Resolveur {
    public static final int CHOIX_MAX = 8;
    public static final int MOTS_MAX_LIEU = 6;
    static final int MOTS_MAX_RARETE = 3;
    static final int MOTS_MAX_SOUS_ZONE = 3;
    static final int PROCHES_MAX = 3;
    static final int POSSIBLES_MAX = 24;

    static final String USAGE_POKEMON = "/hd pokemon <nom> — par exemple /hd pokemon Dracaufeu";
    static final String USAGE_ZONE = "/hd zone <zone> — par exemple /hd zone Zone 1 rare Rare Épique";
    static final String ZONE_AVANT_FILTRES = "Nomme la zone avant les filtres : /hd zone <zone> rare …";
    static final String ZONE_D_ABORD = "Nomme d'abord la zone : /hd zone <zone> sous-zone <nom>";
    static final String SANS_SOUS_ZONE = "Cette zone n'a pas de sous-zone.";
    static final String PIXELMONWORLD = "Pokédex PixelmonWorld";

    private Resolveur() {
    }

    public enum Categorie {
        RARETE("rareté", "rare", "rare", "rares", "rarete", "raretes", "r"),
        TYPE("type", "type", "type", "types", "t"),
        GENERATION("génération", "generation", "generation", "generations", "gen", "gens", "g"),
        SOUS_ZONE("sous-zone", "sous-zone", "souszone", "souszones", "sous", "sz"),
        LIEU("zone", "zone", "zone", "zones", "lieu", "lieux");

        /** The name used in messages. */
        public final String nom;
        /** The keyword shown in messages and completion. */
        public final String motCle;
        final List<String> mots;

        Categorie(String nom, String motCle, String... mots) {
            this.nom = nom;
            this.motCle = motCle;
            this.mots = Collections.unmodifiableList(Arrays.asList(mots));
        }

        String article() {
            return this == TYPE ? "un" : "une";
        }
    }

    /** Keywords by compact form. */
    public static final Map<String, Categorie> MOTS_CLES;

    static {
        Map<String, Categorie> m = new HashMap<>();
        for (Categorie c : Categorie.values()) {
            for (String mot : c.mots) {
                m.put(mot, c);
            }
        }
        MOTS_CLES = Collections.unmodifiableMap(m);
    }

    /** The filter tokens split by keywords. */
    public static final class Sections {
        public final List<Jeton> sansMotCle;
        /** In order of first appearance; a category met twice collects into one list. */
        public final Map<Categorie, List<Jeton>> parCategorie;
        /** The category of the last keyword, null when none. */
        public final Categorie courante;

        Sections(List<Jeton> sansMotCle, Map<Categorie, List<Jeton>> parCategorie, Categorie courante) {
            this.sansMotCle = Collections.unmodifiableList(sansMotCle);
            this.parCategorie = Collections.unmodifiableMap(parCategorie);
            this.courante = courante;
        }
    }

    /** Filters being gathered: insertion-ordered, without repeats. */
    public static final class Filtres {
        public final Set<Lieu> lieux = new LinkedHashSet<>();
        public final Set<Valeur> raretes = new LinkedHashSet<>();
        public final Set<Valeur> types = new LinkedHashSet<>();
        public final Set<Valeur> generations = new LinkedHashSet<>();
        public final Set<Lieu> sousZones = new LinkedHashSet<>();
        private Issue erreur;

        /** What went wrong, null while everything reads well. */
        public Issue erreur() {
            return erreur;
        }

        public Demande demande() {
            List<String> cles = new ArrayList<>();
            List<String> noms = new ArrayList<>();
            for (Lieu l : lieux) {
                cles.add(l.cle);
                noms.add(l.nom);
            }
            List<Integer> gens = new ArrayList<>();
            for (Valeur g : generations) {
                gens.add(Integer.parseInt(g.code));
            }
            return Demande.filtres(cles, codes(raretes), codes(types), gens,
                noms.isEmpty() ? PIXELMONWORLD : String.join(", ", noms));
        }

        private static List<String> codes(Set<Valeur> valeurs) {
            List<String> codes = new ArrayList<>();
            for (Valeur v : valeurs) {
                codes.add(v.code);
            }
            return codes;
        }
    }

    /** A value read over {@code nombre} tokens; {@code nombre} 0 and no value when nothing was read. */
    public static final class Lecture<C> {
        public final C valeur;
        public final int nombre;

        Lecture(C valeur, int nombre) {
            this.valeur = valeur;
            this.nombre = nombre;
        }

        static <C> Lecture<C> rien() {
            return new Lecture<>(null, 0);
        }
    }

    // ---- keywords and sections

    /** The category a token announces, or null; a quoted token never does. */
    public static Categorie motCle(Jeton jeton) {
        return jeton.cite ? null : MOTS_CLES.get(Texte.compact(jeton.texte));
    }

    private static List<? extends Candidat> valeursDe(Catalogue catalogue, Categorie c) {
        switch (c) {
            case RARETE:
                return catalogue.raretes;
            case TYPE:
                return catalogue.types;
            case GENERATION:
                return catalogue.generations;
            case LIEU:
                return catalogue.lieux;
            default:
                return Collections.emptyList();
        }
    }

    // "Rare" in "rare Rare Épique" is a value when a rarity's name begins with the word "rare".
    private static boolean commenceUneValeur(Catalogue catalogue, Categorie c, Jeton jeton) {
        String plie = Texte.plier(jeton.texte);
        for (Candidat v : valeursDe(catalogue, c)) {
            List<String> mots = v.noms().get(0).mots;
            if (!mots.isEmpty() && mots.get(0).equals(plie)) {
                return true;
            }
        }
        return false;
    }

    public static Sections sections(Catalogue catalogue, List<Jeton> jetons) {
        List<Jeton> sansMotCle = new ArrayList<>();
        Map<Categorie, List<Jeton>> parCategorie = new LinkedHashMap<>();
        Categorie courante = null;
        List<Jeton> liste = sansMotCle;
        for (Jeton j : jetons) {
            Categorie c = motCle(j);
            if (c != null && (c != courante || !commenceUneValeur(catalogue, c, j))) {
                courante = c;
                liste = parCategorie.get(c);
                if (liste == null) {
                    liste = new ArrayList<>();
                    parCategorie.put(c, liste);
                }
            } else {
                liste.add(j);
            }
        }
        return new Sections(sansMotCle, parCategorie, courante);
    }

    /** Where a zone's name ends: at the first keyword of another category than zones. */
    public static int finDuNom(List<Jeton> jetons) {
        for (int i = 0; i < jetons.size(); i++) {
            Categorie c = motCle(jetons.get(i));
            if (c != null && c != Categorie.LIEU) {
                return i;
            }
        }
        return jetons.size();
    }

    // ---- reading values

    private static <C extends Candidat> C exact(List<? extends C> candidats, String texte) {
        String compact = Texte.compact(texte);
        if (compact.isEmpty()) {
            return null;
        }
        for (C c : candidats) {
            for (Nom n : c.noms()) {
                if (n.compact.equals(compact)) {
                    return c;
                }
            }
        }
        return null;
    }

    /** One value from token {@code i}, over at most {@code max} tokens, the longest reading first. */
    static <C extends Candidat> Lecture<C> lireUne(List<Jeton> jetons, int i, List<? extends C> candidats, int max,
        boolean exactSeulement) {
        int n = Math.min(max, jetons.size() - i);
        for (int k = n; k >= 1; k--) {
            C c = exact(candidats, Jetons.joindre(jetons, i, i + k));
            if (c != null) {
                return new Lecture<>(c, k);
            }
        }
        if (exactSeulement) {
            return Lecture.rien();
        }
        for (int k = n; k >= 1; k--) {
            List<Chercheur.Trouve<C>> trouves = Chercheur.chercher(candidats, Jetons.joindre(jetons, i, i + k));
            Chercheur.Choix<C> choix = Chercheur.choisir(trouves);
            if (choix.unique != null && trouves.get(0).niveau != Chercheur.Niveau.DEDANS) {
                return new Lecture<>(choix.unique, k);
            }
        }
        return Lecture.rien();
    }

    /** How many leading tokens (at most six) name a place exactly, and which. */
    public static Lecture<Lieu> prefixeLieu(Catalogue catalogue, List<Jeton> jetons) {
        return lireUne(jetons, 0, catalogue.lieux, MOTS_MAX_LIEU, true);
    }

    private static String nomsDe(List<? extends Candidat> candidats, int max) {
        List<String> noms = new ArrayList<>();
        for (int i = 0; i < candidats.size() && i < max; i++) {
            noms.add(candidats.get(i).noms().get(0).brut);
        }
        return String.join(", ", noms);
    }

    /** Reads a keyword's section into {@code cible}; the error that stops the filters, or null. */
    private static <C extends Candidat> Issue lireSection(Categorie c, List<Jeton> jetons, List<? extends C> candidats,
        int max, Set<C> cible, boolean indulgent) {
        if (jetons.isEmpty()) {
            if (indulgent) {
                return null;
            }
            return Issue.invalide(c.nom, "", "Après « " + c.motCle + " », nomme au moins " + c.article() + " " + c.nom
                + (candidats.isEmpty() ? "." : " : " + nomsDe(candidats, Integer.MAX_VALUE)));
        }
        int i = 0;
        while (i < jetons.size()) {
            int lu = prendre(lireUne(jetons, i, candidats, max, indulgent), cible);
            if (lu > 0) {
                i += lu;
            } else if (indulgent) {
                i++;
            } else {
                String possibles = candidats.isEmpty() ? ""
                    : "Possibles : " + nomsDe(candidats, POSSIBLES_MAX) + (candidats.size() > POSSIBLES_MAX ? "…" : "");
                return Issue.invalide(c.nom, jetons.get(i).texte, possibles);
            }
        }
        return null;
    }

    /**
     * The filters of a token list, starting from {@code lieu} (may be null). Lenient reading (completion)
     * skips what it does not recognise; strict reading (a command) stops at the first error.
     */
    public static Filtres filtres(Catalogue catalogue, List<Jeton> jetons, Lieu lieu, boolean indulgent) {
        Filtres f = new Filtres();
        if (lieu != null) {
            f.lieux.add(lieu);
        }
        Sections s = sections(catalogue, jetons);

        List<Jeton> libres = s.sansMotCle;
        int i = 0;
        while (i < libres.size()) {
            int lu = lireLibre(catalogue, libres, i, f);
            if (lu > 0) {
                i += lu;
            } else if (indulgent) {
                i++;
            } else {
                String mot = libres.get(i).texte;
                f.erreur = Issue.invalide("valeur", mot, "« " + mot + " » n'est ni une zone, ni une rareté, ni un type, "
                    + "ni une génération. Précise-le : rare …, type …, generation …");
                return f;
            }
        }

        List<Jeton> zone = s.parCategorie.get(Categorie.LIEU);
        if (zone != null) {
            f.erreur = lireSection(Categorie.LIEU, zone, catalogue.lieux, MOTS_MAX_LIEU, f.lieux, indulgent);
            if (f.erreur != null) {
                return f;
            }
        }
        for (Map.Entry<Categorie, List<Jeton>> e : s.parCategorie.entrySet()) {
            switch (e.getKey()) {
                case RARETE:
                    f.erreur = lireSection(Categorie.RARETE, e.getValue(), catalogue.raretes, MOTS_MAX_RARETE,
                        f.raretes, indulgent);
                    break;
                case TYPE:
                    f.erreur = lireSection(Categorie.TYPE, e.getValue(), catalogue.types, 1, f.types, indulgent);
                    break;
                case GENERATION:
                    f.erreur = lireSection(Categorie.GENERATION, e.getValue(), catalogue.generations, 1,
                        f.generations, indulgent);
                    break;
                case SOUS_ZONE:
                    f.erreur = lireSousZones(e.getValue(), f, indulgent);
                    break;
                default:
                    break;
            }
            if (f.erreur != null) {
                return f;
            }
        }

        for (Lieu sz : f.sousZones) {
            f.lieux.remove(sz.zone);
            f.lieux.remove(sz);
            f.lieux.add(sz);
        }
        return f;
    }

    // An unmarked word must be an exact name: a place, a rarity, a type or a generation, in that order.
    private static int lireLibre(Catalogue catalogue, List<Jeton> jetons, int i, Filtres f) {
        int n = prendre(lireUne(jetons, i, catalogue.lieux, MOTS_MAX_LIEU, true), f.lieux);
        if (n == 0) {
            n = prendre(lireUne(jetons, i, catalogue.raretes, MOTS_MAX_RARETE, true), f.raretes);
        }
        if (n == 0) {
            n = prendre(lireUne(jetons, i, catalogue.types, 1, true), f.types);
        }
        if (n == 0) {
            n = prendre(lireUne(jetons, i, catalogue.generations, 1, true), f.generations);
        }
        return n;
    }

    private static <C> int prendre(Lecture<? extends C> lu, Set<C> cible) {
        if (lu.nombre > 0) {
            cible.add(lu.valeur);
        }
        return lu.nombre;
    }

    // Sub-zones are read among those of the zones chosen so far, by their own short name.
    private static Issue lireSousZones(List<Jeton> jetons, Filtres f, boolean indulgent) {
        List<Lieu> possibles = new ArrayList<>();
        for (Lieu l : f.lieux) {
            for (Lieu sz : l.zoneDe().sous) {
                if (!possibles.contains(sz)) {
                    possibles.add(sz);
                }
            }
        }
        if (possibles.isEmpty()) {
            if (indulgent) {
                return null;
            }
            return Issue.invalide("sous-zone", "", f.lieux.isEmpty() ? ZONE_D_ABORD : SANS_SOUS_ZONE);
        }
        List<Valeur> valeurs = new ArrayList<>();
        Map<Valeur, Lieu> lieuDe = new IdentityHashMap<>();
        for (Lieu sz : possibles) {
            Valeur v = new Valeur(sz.nomCourt, sz.cle, valeurs.size(), Arrays.asList(sz.nom, sz.cle));
            valeurs.add(v);
            lieuDe.put(v, sz);
        }
        Set<Valeur> lues = new LinkedHashSet<>();
        Issue erreur = lireSection(Categorie.SOUS_ZONE, jetons, valeurs, MOTS_MAX_SOUS_ZONE, lues, indulgent);
        for (Valeur v : lues) {
            f.sousZones.add(lieuDe.get(v));
        }
        return erreur;
    }

    // ---- resolution

    /** The outcome of an analysed command of genre ACCUEIL, POKEMON, ZONE, DEX or LIBRE. */
    public static Issue resoudre(Analyse analyse, Catalogue catalogue) {
        switch (analyse.genre) {
            case ACCUEIL:
                return Issue.ouvrir(Demande.accueil());
            case POKEMON:
                return pokemon(catalogue, analyse.texte);
            case ZONE:
                return zone(catalogue, analyse.jetons);
            case DEX:
                return dex(catalogue, analyse.jetons);
            case LIBRE:
                return libre(catalogue, analyse);
            default:
                return Issue.invalide("commande", analyse.texte, "");
        }
    }

    static Issue pokemon(Catalogue catalogue, String s) {
        if (Texte.compact(s).isEmpty()) {
            return Issue.invalide("Pokémon", s, USAGE_POKEMON);
        }
        Chercheur.Choix<Pokemon> choix = Chercheur.choisir(Chercheur.chercher(catalogue.pokemon, s));
        if (choix.unique != null) {
            return Issue.ouvrir(Demande.pokemon(choix.unique.cle, choix.unique.nom));
        }
        if (!choix.possibles.isEmpty()) {
            return Issue.ambigu("Pokémon", s, fiches(choix.possibles));
        }
        return Issue.introuvable("Pokémon", s, fiches(Chercheur.proches(catalogue.pokemon, s, PROCHES_MAX)));
    }

    private static List<Issue.Choix> fiches(List<Pokemon> pokemon) {
        List<Issue.Choix> choix = new ArrayList<>();
        for (Pokemon p : pokemon) {
            choix.add(new Issue.Choix(p.nom, Demande.pokemon(p.cle, p.nom)));
        }
        return choix;
    }

    static Issue zone(Catalogue catalogue, List<Jeton> jetons) {
        if (!catalogue.pixelmonworld) {
            return Issue.inaccessible();
        }
        if (jetons.isEmpty()) {
            return Issue.invalide("zone", "", USAGE_ZONE);
        }
        List<Lieu> lieux = new ArrayList<>();
        boolean ambigu = false;
        String nom;
        int debut;
        Lecture<Lieu> prefixe = prefixeLieu(catalogue, jetons);
        if (prefixe.nombre > 0) {
            lieux.add(prefixe.valeur);
            debut = prefixe.nombre;
            nom = Jetons.joindre(jetons, 0, debut);
        } else {
            debut = finDuNom(jetons);
            if (debut == 0) {
                return Issue.invalide("zone", "", ZONE_AVANT_FILTRES);
            }
            nom = Jetons.joindre(jetons, 0, debut);
            Chercheur.Choix<Lieu> choix = Chercheur.choisir(Chercheur.chercher(catalogue.lieux, nom));
            if (choix.unique != null) {
                lieux.add(choix.unique);
            } else if (!choix.possibles.isEmpty()) {
                ambigu = true;
                lieux.addAll(choix.possibles.subList(0, Math.min(CHOIX_MAX, choix.possibles.size())));
            } else {
                List<Issue.Choix> proches = new ArrayList<>();
                for (Lieu l : Chercheur.proches(catalogue.lieux, nom, PROCHES_MAX)) {
                    proches.add(new Issue.Choix(l.nom, Demande.filtres(Collections.singletonList(l.cle),
                        Collections.<String>emptyList(), Collections.<String>emptyList(),
                        Collections.<Integer>emptyList(), l.nom)));
                }
                return Issue.introuvable("zone", nom, proches);
            }
        }
        List<Jeton> reste = jetons.subList(debut, jetons.size());
        if (!ambigu) {
            Filtres f = filtres(catalogue, reste, lieux.get(0), false);
            return f.erreur != null ? f.erreur : Issue.ouvrir(f.demande());
        }
        List<Issue.Choix> choix = new ArrayList<>();
        for (Lieu l : lieux) {
            Filtres f = filtres(catalogue, reste, l, false);
            if (f.erreur != null) {
                return f.erreur;
            }
            choix.add(new Issue.Choix(l.nom, f.demande()));
        }
        return Issue.ambigu("zone", nom, choix);
    }

    static Issue dex(Catalogue catalogue, List<Jeton> jetons) {
        if (!catalogue.pixelmonworld) {
            return Issue.inaccessible();
        }
        Filtres f = filtres(catalogue, jetons, null, false);
        return f.erreur != null ? f.erreur : Issue.ouvrir(f.demande());
    }

    // A Pokémon name first; then a zone when the line begins with one; else the line is not understood.
    static Issue libre(Catalogue catalogue, Analyse analyse) {
        Issue pokemon = pokemon(catalogue, analyse.texte);
        if (pokemon.genre == Issue.Genre.OUVRIR) {
            return pokemon;
        }
        if (catalogue.pixelmonworld && prefixeLieu(catalogue, analyse.jetons).nombre > 0) {
            Issue zone = zone(catalogue, analyse.jetons);
            if (zone.genre == Issue.Genre.OUVRIR) {
                return zone;
            }
        }
        if (pokemon.genre == Issue.Genre.AMBIGU) {
            return pokemon;
        }
        return Issue.invalide("commande", analyse.texte, "");
    }
}
