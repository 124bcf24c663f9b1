package fr.ardenvel.hatcherydenbridge.commande;

import fr.ardenvel.hatcherydenbridge.commande.Jetons.Jeton;
import fr.ardenvel.hatcherydenbridge.commande.Resolveur.Categorie;
import fr.ardenvel.hatcherydenbridge.donnees.Catalogue;
import fr.ardenvel.hatcherydenbridge.donnees.Catalogue.Lieu;
import fr.ardenvel.hatcherydenbridge.donnees.Catalogue.Pokemon;
import fr.ardenvel.hatcherydenbridge.donnees.Catalogue.Valeur;
import fr.ardenvel.hatcherydenbridge.recherche.Chercheur;
import fr.ardenvel.hatcherydenbridge.recherche.Texte;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collection;
import java.util.Collections;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Set;

/**
 * What Tab can put in place of the word being typed after "/hd ". Reads only the catalogue in use and
 * never waits: it runs on the game thread at every keystroke.
 */
public final class Completeur {
    public static final List<String> SOUS_COMMANDES =
        Collections.unmodifiableList(Arrays.asList("pokemon", "zone", "dex", "aide"));
    public static final int MAX = 50;

    private Completeur() {
    }

    /** The replacement texts, all starting at {@code debut} and running to the end of the typed text. */
    public static final class Proposition {
        public final int debut;
        public final List<String> textes;

        Proposition(int debut, List<String> textes) {
            this.debut = debut;
            this.textes = Collections.unmodifiableList(textes);
        }

        @Override
        public String toString() {
            return debut + " " + textes;
        }
    }

    public static Proposition suggerer(String texte, Catalogue catalogue) {
        Catalogue c = catalogue == null ? Catalogue.vide() : catalogue;
        List<Jeton> jetons = Jetons.decouper(texte);
        boolean fini = Jetons.finiParSeparateur(texte);
        if (jetons.isEmpty()) {
            return new Proposition(texte.length(), new ArrayList<>(SOUS_COMMANDES));
        }
        Jeton premier = jetons.get(0);
        if (jetons.size() == 1 && !fini) {
            List<String> textes = new ArrayList<>();
            for (String s : SOUS_COMMANDES) {
                if (commencePar(s, premier.texte)) {
                    textes.add(s);
                }
            }
            if (premier.cite || Analyse.sousCommande(premier.texte) == null) {
                textes.addAll(noms(c, premier.texte));
            }
            return new Proposition(premier.debut, plafond(textes));
        }
        Analyse.Genre genre = premier.cite ? null : Analyse.sousCommande(premier.texte);
        List<Jeton> suite = jetons.subList(1, jetons.size());
        if (genre == Analyse.Genre.POKEMON) {
            if (suite.isEmpty()) {
                return rien(texte);
            }
            int debut = suite.get(0).debut;
            return new Proposition(debut, noms(c, texte.substring(debut)));
        }
        if (genre == Analyse.Genre.ZONE || genre == Analyse.Genre.DEX) {
            return filtres(c, texte, suite, fini, genre == Analyse.Genre.ZONE);
        }
        return rien(texte);
    }

    private static Proposition rien(String texte) {
        return new Proposition(texte.length(), new ArrayList<String>());
    }

    static boolean commencePar(String proposition, String tape) {
        String plie = Texte.plier(tape);
        return plie.isEmpty() || Texte.plier(proposition).startsWith(plie)
            || Texte.compact(proposition).startsWith(Texte.compact(tape));
    }

    // Display names in ranked order; two entries of one name give it twice.
    private static List<String> noms(Catalogue c, String tape) {
        List<String> noms = new ArrayList<>();
        if (Texte.compact(tape).isEmpty()) {
            return noms;
        }
        for (Chercheur.Trouve<Pokemon> t : Chercheur.chercher(c.pokemon, tape)) {
            if (noms.size() == MAX) {
                break;
            }
            noms.add(t.candidat.nom);
        }
        return noms;
    }

    private static List<String> plafond(Collection<String> textes) {
        List<String> sans = new ArrayList<>(new LinkedHashSet<>(textes));
        return sans.size() > MAX ? new ArrayList<>(sans.subList(0, MAX)) : sans;
    }

    private static Proposition filtres(Catalogue c, String texte, List<Jeton> jetons, boolean fini, boolean modeZone) {
        int debutFiltres = 0;
        Lieu depart = null;
        if (modeZone) {
            Resolveur.Lecture<Lieu> prefixe = c.pixelmonworld ? Resolveur.prefixeLieu(c, jetons) : null;
            int n = prefixe == null ? 0 : prefixe.nombre;
            int f = Resolveur.finDuNom(jetons);
            if ((n == 0 && f == jetons.size()) || (n == jetons.size() && !fini)) {
                return lieux(c, texte, jetons);
            }
            debutFiltres = n > 0 ? n : f;
            depart = n > 0 ? prefixe.valeur : null;
        }
        int fin = fini ? jetons.size() : jetons.size() - 1;
        List<Jeton> complets = jetons.subList(debutFiltres, Math.max(debutFiltres, fin));
        Jeton enCours = !fini && jetons.size() - 1 >= debutFiltres ? jetons.get(jetons.size() - 1) : null;

        Resolveur.Sections sections = Resolveur.sections(c, complets);
        Categorie courante = sections.courante;
        Resolveur.Filtres lus = Resolveur.filtres(c, complets, depart, true);

        List<String> valeurs = valeurs(c, courante, lus);
        List<String> motsCles = new ArrayList<>();
        for (Categorie k : Categorie.values()) {
            if (sections.parCategorie.containsKey(k)) {
                continue;
            }
            if (k == Categorie.SOUS_ZONE && !(modeZone && aDesSousZones(lus.lieux))) {
                continue;
            }
            if (k == Categorie.LIEU && modeZone) {
                continue;
            }
            motsCles.add(k.motCle);
        }

        if (enCours == null) {
            List<String> textes = new ArrayList<>(valeurs);
            textes.addAll(motsCles);
            return new Proposition(texte.length(), plafond(textes));
        }
        int debut = enCours.debut;
        String tape = enCours.texte;
        boolean recule = false;
        if (!complets.isEmpty() && courante != null) {
            Jeton dernier = complets.get(complets.size() - 1);
            if (Resolveur.motCle(dernier) == null) {
                // A value of several words being typed: "Très Ra" completes to "Très Rare".
                String joint = dernier.texte + " " + tape;
                for (String v : valeurs) {
                    if (Texte.plier(v).indexOf(' ') >= 0 && commencePar(v, joint)) {
                        debut = dernier.debut;
                        tape = joint;
                        recule = true;
                        break;
                    }
                }
            }
        }
        List<String> textes = new ArrayList<>();
        for (String v : valeurs) {
            if (commencePar(v, tape)) {
                textes.add(v);
            }
        }
        if (!recule) {
            for (String k : motsCles) {
                if (commencePar(k, tape)) {
                    textes.add(k);
                }
            }
        }
        return new Proposition(debut, plafond(textes));
    }

    private static boolean aDesSousZones(Set<Lieu> lieux) {
        for (Lieu l : lieux) {
            if (!l.zoneDe().sous.isEmpty()) {
                return true;
            }
        }
        return false;
    }

    // The values of the current category that are not chosen yet, in catalogue order.
    private static List<String> valeurs(Catalogue c, Categorie courante, Resolveur.Filtres lus) {
        List<String> v = new ArrayList<>();
        if (courante == null) {
            return v;
        }
        switch (courante) {
            case RARETE:
                return libelles(c.raretes, lus.raretes);
            case TYPE:
                return libelles(c.types, lus.types);
            case GENERATION:
                return libelles(c.generations, lus.generations);
            case SOUS_ZONE:
                for (Lieu l : lus.lieux) {
                    for (Lieu sz : l.zoneDe().sous) {
                        if (!lus.sousZones.contains(sz) && !lus.lieux.contains(sz) && !v.contains(sz.nomCourt)) {
                            v.add(sz.nomCourt);
                        }
                    }
                }
                return v;
            default:
                for (Lieu l : c.lieux) {
                    if (!lus.lieux.contains(l)) {
                        v.add(l.nom);
                    }
                }
                return v;
        }
    }

    private static List<String> libelles(List<Valeur> toutes, Set<Valeur> choisies) {
        List<String> v = new ArrayList<>();
        for (Valeur x : toutes) {
            if (!choisies.contains(x)) {
                v.add(x.libelle);
            }
        }
        return v;
    }

    // The zone's name is still being typed: places, replacing from the first token.
    private static Proposition lieux(Catalogue c, String texte, List<Jeton> jetons) {
        int debut = jetons.isEmpty() ? texte.length() : jetons.get(0).debut;
        String tape = texte.substring(debut);
        List<String> textes = new ArrayList<>();
        if (Texte.compact(tape).isEmpty()) {
            for (Lieu z : c.zones()) {
                textes.add(z.nom);
            }
        } else {
            for (Chercheur.Trouve<Lieu> t : Chercheur.chercher(c.lieux, tape)) {
                textes.add(t.candidat.nom);
            }
        }
        return new Proposition(debut, plafond(textes));
    }
}
