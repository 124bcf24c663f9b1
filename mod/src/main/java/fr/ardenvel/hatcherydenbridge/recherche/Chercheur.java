package fr.ardenvel.hatcherydenbridge.recherche;

import java.util.ArrayList;
import java.util.Collections;
import java.util.Comparator;
import java.util.List;
import java.util.function.Predicate;

/** Ranked name search: five levels of match, a rule for an outright winner, and close matches. */
public final class Chercheur {
    private Chercheur() {
    }

    /** One name prepared once for comparison. */
    public static final class Nom {
        public final String brut;
        public final String compact;
        public final List<String> mots;
        private final List<String> motsTries;

        public Nom(String brut) {
            this.brut = brut == null ? "" : brut;
            this.compact = Texte.compact(this.brut);
            this.mots = Collections.unmodifiableList(Texte.mots(this.brut));
            List<String> tries = new ArrayList<>(mots);
            Collections.sort(tries);
            this.motsTries = tries;
        }

        @Override
        public String toString() {
            return brut;
        }
    }

    /** What a searchable thing offers: its own name first, then its aliases. */
    public interface Candidat {
        List<Nom> noms();

        boolean prioritaire();

        boolean variante();

        int ordre();
    }

    public enum Niveau {
        EXACT, ENSEMBLE, DEBUT, MOTS, DEDANS
    }

    public static final class Trouve<C extends Candidat> {
        public final C candidat;
        public final Niveau niveau;
        public final int motsEnPlus;
        public final boolean parAlias;

        Trouve(C candidat, Niveau niveau, int motsEnPlus, boolean parAlias) {
            this.candidat = candidat;
            this.niveau = niveau;
            this.motsEnPlus = motsEnPlus;
            this.parAlias = parAlias;
        }
    }

    public static final class Choix<C extends Candidat> {
        /** The winner, or null. */
        public final C unique;
        public final List<C> possibles;

        Choix(C unique, List<C> possibles) {
            this.unique = unique;
            this.possibles = Collections.unmodifiableList(possibles);
        }
    }

    /** The level of one name against the query, or null when it does not match. */
    public static Niveau niveau(Nom q, Nom n) {
        if (q.compact.isEmpty() || n.compact.isEmpty()) {
            return null;
        }
        if (q.compact.equals(n.compact)) {
            return Niveau.EXACT;
        }
        if (!q.mots.isEmpty() && q.motsTries.equals(n.motsTries)) {
            return Niveau.ENSEMBLE;
        }
        if (n.compact.startsWith(q.compact)) {
            return Niveau.DEBUT;
        }
        if (!q.mots.isEmpty() && motsDebutent(q.mots, n.mots)) {
            return Niveau.MOTS;
        }
        if (n.compact.contains(q.compact)) {
            return Niveau.DEDANS;
        }
        return null;
    }

    // Each query word, longest first, takes the first free name word that it begins.
    private static boolean motsDebutent(List<String> requete, List<String> nom) {
        if (requete.size() > nom.size()) {
            return false;
        }
        List<String> parLongueur = new ArrayList<>(requete);
        parLongueur.sort(Comparator.comparingInt(String::length).reversed());
        boolean[] pris = new boolean[nom.size()];
        for (String q : parLongueur) {
            int trouve = -1;
            for (int i = 0; i < nom.size() && trouve < 0; i++) {
                if (!pris[i] && nom.get(i).startsWith(q)) {
                    trouve = i;
                }
            }
            if (trouve < 0) {
                return false;
            }
            pris[trouve] = true;
        }
        return true;
    }

    private static final Comparator<Trouve<?>> RANG = Comparator
        .<Trouve<?>>comparingInt(t -> t.niveau.ordinal())
        .thenComparing(t -> t.parAlias)
        .thenComparing(t -> !t.candidat.prioritaire())
        .thenComparing(t -> t.candidat.variante())
        .thenComparingInt(t -> t.motsEnPlus)
        .thenComparingInt(t -> t.candidat.ordre());

    public static <C extends Candidat> List<Trouve<C>> chercher(List<? extends C> candidats, String saisie) {
        Nom q = new Nom(saisie);
        List<Trouve<C>> trouves = new ArrayList<>();
        if (q.compact.isEmpty()) {
            return trouves;
        }
        for (C c : candidats) {
            Niveau meilleur = null;
            int enPlus = 0;
            int indice = -1;
            List<Nom> noms = c.noms();
            for (int i = 0; i < noms.size(); i++) {
                Niveau v = niveau(q, noms.get(i));
                if (v == null) {
                    continue;
                }
                int plus = Math.max(0, noms.get(i).mots.size() - q.mots.size());
                if (meilleur == null || v.ordinal() < meilleur.ordinal()
                    || (v == meilleur && plus < enPlus)) {
                    meilleur = v;
                    enPlus = plus;
                    indice = i;
                }
            }
            if (meilleur != null) {
                trouves.add(new Trouve<>(c, meilleur, enPlus, indice > 0));
            }
        }
        trouves.sort(RANG);
        return trouves;
    }

    public static <C extends Candidat> Choix<C> choisir(List<Trouve<C>> trouves) {
        List<C> possibles = new ArrayList<>();
        for (Trouve<C> t : trouves) {
            possibles.add(t.candidat);
        }
        if (trouves.isEmpty()) {
            return new Choix<>(null, possibles);
        }
        if (trouves.size() == 1) {
            return new Choix<>(trouves.get(0).candidat, possibles);
        }
        Niveau l = trouves.get(0).niveau;
        List<Trouve<C>> s = new ArrayList<>();
        for (Trouve<C> t : trouves) {
            if (t.niveau == l) {
                s.add(t);
            }
        }
        C unique = null;
        if (s.size() == 1 && l != Niveau.DEDANS) {
            unique = s.get(0).candidat;
        } else if (l == Niveau.EXACT || l == Niveau.ENSEMBLE) {
            unique = seul(s, t -> t.candidat.prioritaire());
        } else if (l == Niveau.DEBUT || l == Niveau.MOTS) {
            int moins = Integer.MAX_VALUE;
            for (Trouve<C> t : s) {
                moins = Math.min(moins, t.motsEnPlus);
            }
            final int min = moins;
            unique = seul(s, t -> t.motsEnPlus == min);
        }
        return new Choix<>(unique, possibles);
    }

    private static <C extends Candidat> C seul(List<Trouve<C>> s, Predicate<Trouve<C>> test) {
        C un = null;
        for (Trouve<C> t : s) {
            if (test.test(t)) {
                if (un != null) {
                    return null;
                }
                un = t.candidat;
            }
        }
        return un;
    }

    /** At most {@code max} candidates within a few edits of a query that matched nothing. */
    public static <C extends Candidat> List<C> proches(List<? extends C> candidats, String saisie, int max) {
        String q = Texte.compact(saisie);
        List<C> proches = new ArrayList<>();
        if (q.length() < 3) {
            return proches;
        }
        int seuil = Math.max(1, Math.min(3, q.length() / 3));
        List<Integer> distances = new ArrayList<>();
        for (C c : candidats) {
            int d = Integer.MAX_VALUE;
            for (Nom n : c.noms()) {
                d = Math.min(d, Texte.distance(q, n.compact));
                if (!n.mots.isEmpty() && !c.variante()) {
                    d = Math.min(d, Texte.distance(q, n.mots.get(0)));
                }
            }
            if (d <= seuil) {
                proches.add(c);
                distances.add(d);
            }
        }
        List<Integer> ordre = new ArrayList<>();
        for (int i = 0; i < proches.size(); i++) {
            ordre.add(i);
        }
        ordre.sort(Comparator.<Integer>comparingInt(distances::get)
            .thenComparing(i -> !proches.get(i).prioritaire())
            .thenComparing(i -> proches.get(i).variante())
            .thenComparingInt(i -> proches.get(i).ordre()));
        List<C> resultat = new ArrayList<>();
        for (int i = 0; i < ordre.size() && i < max; i++) {
            resultat.add(proches.get(ordre.get(i)));
        }
        return resultat;
    }
}
