package fr.ardenvel.hatcherydenbridge.recherche;

import java.text.Normalizer;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.HashSet;
import java.util.List;
import java.util.Locale;
import java.util.Set;
import java.util.regex.Pattern;

/** The one way the mod makes names comparable: no case, no accents, no punctuation, no leading zeros. */
public final class Texte {
    private static final Pattern MARQUES = Pattern.compile("\\p{M}+");
    private static final Pattern AUTRES = Pattern.compile("[^a-z0-9]+");
    private static final Pattern ZEROS = Pattern.compile("(?<![0-9])0+(?=[0-9])");

    public static final Set<String> MOTS_VIDES = Collections.unmodifiableSet(new HashSet<>(Arrays.asList(
        "d", "de", "du", "des", "l", "la", "le", "les", "of", "the")));

    private Texte() {
    }

    public static String plier(String texte) {
        if (texte == null || texte.isEmpty()) {
            return "";
        }
        String s = texte.toLowerCase(Locale.ROOT).replace("œ", "oe").replace("æ", "ae").replace("ß", "ss");
        s = MARQUES.matcher(Normalizer.normalize(s, Normalizer.Form.NFD)).replaceAll("");
        s = AUTRES.matcher(s).replaceAll(" ").trim();
        return ZEROS.matcher(s).replaceAll("");
    }

    public static String compact(String texte) {
        return plier(texte).replace(" ", "");
    }

    /** The folded words, stop words left out. */
    public static List<String> mots(String texte) {
        List<String> mots = new ArrayList<>();
        for (String m : plier(texte).split(" ")) {
            if (!m.isEmpty() && !MOTS_VIDES.contains(m)) {
                mots.add(m);
            }
        }
        return mots;
    }

    /** Optimal-string-alignment distance: insertions, deletions, substitutions and adjacent swaps cost 1. */
    public static int distance(String a, String b) {
        int n = a.length();
        int m = b.length();
        int[][] d = new int[n + 1][m + 1];
        for (int i = 0; i <= n; i++) {
            d[i][0] = i;
        }
        for (int j = 0; j <= m; j++) {
            d[0][j] = j;
        }
        for (int i = 1; i <= n; i++) {
            for (int j = 1; j <= m; j++) {
                int cout = a.charAt(i - 1) == b.charAt(j - 1) ? 0 : 1;
                int v = Math.min(Math.min(d[i - 1][j] + 1, d[i][j - 1] + 1), d[i - 1][j - 1] + cout);
                if (i > 1 && j > 1 && a.charAt(i - 1) == b.charAt(j - 2) && a.charAt(i - 2) == b.charAt(j - 1)) {
                    v = Math.min(v, d[i - 2][j - 2] + 1);
                }
                d[i][j] = v;
            }
        }
        return d[n][m];
    }
}
