package fr.ardenvel.hatcherydenbridge.pont;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.util.Locale;

/**
 * An HTTP/1.1 answer read off the bridge's socket: its status and a body whose end was seen. A head or
 * a body cut short, or one that cannot be read, fails with an IOException instead of passing for a
 * shorter answer.
 */
final class LecteurReponse {
    static final int TETE_MAX = 65536;
    private static final int LIGNE_MAX = 8192;

    final int statut;
    final byte[] corps;

    private LecteurReponse(int statut, byte[] corps) {
        this.statut = statut;
        this.corps = corps;
    }

    static IOException tronquee() {
        return new IOException("réponse tronquée");
    }

    static IOException illisible() {
        return new IOException("réponse illisible");
    }

    static IOException tropLongue() {
        return new IOException("réponse trop longue");
    }

    /** Reads one answer; a body over {@code corpsMax} bytes fails. Interim 1xx answers are passed over. */
    static LecteurReponse lire(InputStream in, int corpsMax) throws IOException {
        int[] reste = {TETE_MAX};
        for (;;) {
            String ligne = ligne(in, reste);
            int statut = statut(ligne);
            long longueur = -1;
            boolean morceaux = false;
            boolean codage = false;
            String l;
            while (!(l = ligne(in, reste)).isEmpty()) {
                int deux = l.indexOf(':');
                if (deux <= 0 || l.charAt(0) == ' ' || l.charAt(0) == '\t' || l.charAt(deux - 1) == ' ') {
                    throw illisible();
                }
                String nom = l.substring(0, deux).toLowerCase(Locale.ROOT);
                String valeur = l.substring(deux + 1).trim();
                if (nom.equals("content-length")) {
                    long lue = longueur(valeur);
                    if (longueur >= 0 && lue != longueur) {
                        throw illisible();
                    }
                    longueur = lue;
                } else if (nom.equals("transfer-encoding")) {
                    codage = true;
                    String[] codes = valeur.split(",");
                    morceaux = codes[codes.length - 1].trim().equalsIgnoreCase("chunked");
                }
            }
            if (statut < 200) {
                continue;
            }
            if (statut == 204 || statut == 304) {
                return new LecteurReponse(statut, new byte[0]);
            }
            if (morceaux) {
                return new LecteurReponse(statut, parMorceaux(in, corpsMax));
            }
            if (codage || longueur < 0) {
                return new LecteurReponse(statut, jusquALaFin(in, corpsMax));
            }
            if (longueur > corpsMax) {
                throw tropLongue();
            }
            byte[] corps = new byte[(int) longueur];
            remplir(in, corps, 0, corps.length);
            return new LecteurReponse(statut, corps);
        }
    }

    private static int statut(String ligne) throws IOException {
        if (!(ligne.startsWith("HTTP/1.1 ") || ligne.startsWith("HTTP/1.0 ")) || ligne.length() < 12
            || (ligne.length() > 12 && ligne.charAt(12) != ' ')) {
            throw illisible();
        }
        int statut = 0;
        for (int i = 9; i < 12; i++) {
            char c = ligne.charAt(i);
            if (c < '0' || c > '9') {
                throw illisible();
            }
            statut = statut * 10 + (c - '0');
        }
        if (statut < 100) {
            throw illisible();
        }
        return statut;
    }

    private static long longueur(String valeur) throws IOException {
        if (valeur.isEmpty() || valeur.length() > 12) {
            throw illisible();
        }
        long n = 0;
        for (int i = 0; i < valeur.length(); i++) {
            char c = valeur.charAt(i);
            if (c < '0' || c > '9') {
                throw illisible();
            }
            n = n * 10 + (c - '0');
        }
        return n;
    }

    /** One line of the head or of a chunk's frame, without its CRLF (a bare LF is taken too). */
    private static String ligne(InputStream in, int[] reste) throws IOException {
        ByteArrayOutputStream b = new ByteArrayOutputStream();
        for (;;) {
            int c = in.read();
            if (c < 0) {
                throw tronquee();
            }
            if (--reste[0] < 0 || b.size() >= LIGNE_MAX) {
                throw tropLongue();
            }
            if (c == '\n') {
                byte[] o = b.toByteArray();
                int n = o.length > 0 && o[o.length - 1] == '\r' ? o.length - 1 : o.length;
                return new String(o, 0, n, StandardCharsets.ISO_8859_1);
            }
            b.write(c);
        }
    }

    private static byte[] parMorceaux(InputStream in, int corpsMax) throws IOException {
        ByteArrayOutputStream corps = new ByteArrayOutputStream();
        int[] reste = {TETE_MAX};
        for (;;) {
            String taille = ligne(in, new int[] {LIGNE_MAX});
            int pv = taille.indexOf(';');
            String hex = (pv < 0 ? taille : taille.substring(0, pv)).trim();
            if (hex.isEmpty() || hex.length() > 8) {
                throw illisible();
            }
            long n;
            try {
                n = Long.parseLong(hex, 16);
            } catch (NumberFormatException e) {
                throw illisible();
            }
            if (n < 0) {
                throw illisible();
            }
            if (n == 0) {
                // The trailer, up to its empty line.
                while (!ligne(in, reste).isEmpty()) {
                    // passed over
                }
                return corps.toByteArray();
            }
            if (corps.size() + n > corpsMax) {
                throw tropLongue();
            }
            byte[] morceau = new byte[(int) n];
            remplir(in, morceau, 0, morceau.length);
            corps.write(morceau, 0, morceau.length);
            if (!ligne(in, new int[] {LIGNE_MAX}).isEmpty()) {
                throw illisible();
            }
        }
    }

    private static byte[] jusquALaFin(InputStream in, int corpsMax) throws IOException {
        ByteArrayOutputStream corps = new ByteArrayOutputStream();
        byte[] morceau = new byte[8192];
        int n;
        while ((n = in.read(morceau)) != -1) {
            corps.write(morceau, 0, n);
            if (corps.size() > corpsMax) {
                throw tropLongue();
            }
        }
        return corps.toByteArray();
    }

    private static void remplir(InputStream in, byte[] dans, int debut, int fin) throws IOException {
        while (debut < fin) {
            int n = in.read(dans, debut, fin - debut);
            if (n < 0) {
                throw tronquee();
            }
            debut += n;
        }
    }
}
