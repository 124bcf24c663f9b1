package fr.ardenvel.hatcherydenbridge.commande;

import java.util.ArrayList;
import java.util.List;

/** How a /hd line is cut into words: white space and commas separate, double quotes group. */
public final class Jetons {
    private Jetons() {
    }

    public static final class Jeton {
        public final String texte;
        /** Where it starts in the cut text; the opening quote for a quoted token. */
        public final int debut;
        /** Just after it; after the closing quote for a quoted token. */
        public final int fin;
        public final boolean cite;

        public Jeton(String texte, int debut, int fin, boolean cite) {
            this.texte = texte;
            this.debut = debut;
            this.fin = fin;
            this.cite = cite;
        }

        @Override
        public String toString() {
            return cite ? "\"" + texte + "\"" : texte;
        }
    }

    static boolean separateur(char c) {
        return Character.isWhitespace(c) || c == ',';
    }

    public static List<Jeton> decouper(String texte) {
        List<Jeton> jetons = new ArrayList<>();
        int n = texte.length();
        int i = 0;
        while (i < n) {
            char c = texte.charAt(i);
            if (separateur(c)) {
                i++;
            } else if (c == '"') {
                int fermeture = texte.indexOf('"', i + 1);
                int fin = fermeture < 0 ? n : fermeture;
                jetons.add(new Jeton(texte.substring(i + 1, fin), i, fermeture < 0 ? n : fermeture + 1, true));
                i = fermeture < 0 ? n : fermeture + 1;
            } else {
                int j = i;
                while (j < n && !separateur(texte.charAt(j))) {
                    j++;
                }
                jetons.add(new Jeton(texte.substring(i, j), i, j, false));
                i = j;
            }
        }
        return jetons;
    }

    /** True when the text ends between tokens (no quote left open, a separator last). */
    public static boolean finiParSeparateur(String texte) {
        if (texte.isEmpty()) {
            return true;
        }
        int guillemets = 0;
        for (int i = 0; i < texte.length(); i++) {
            if (texte.charAt(i) == '"') {
                guillemets++;
            }
        }
        return guillemets % 2 == 0 && separateur(texte.charAt(texte.length() - 1));
    }

    /** The texts of tokens {@code de} to {@code a} (excluded), joined by single spaces. */
    public static String joindre(List<Jeton> jetons, int de, int a) {
        StringBuilder sb = new StringBuilder();
        for (int i = de; i < a; i++) {
            if (i > de) {
                sb.append(' ');
            }
            sb.append(jetons.get(i).texte);
        }
        return sb.toString();
    }
}
