package fr.ardenvel.hatcherydenbridge.commande;

import fr.ardenvel.hatcherydenbridge.Horloge;
import java.security.SecureRandom;
import java.util.Iterator;
import java.util.LinkedHashMap;
import java.util.Map;

/**
 * The requests behind the clickable links of the chat, by a random code: a click sends "/hd #code",
 * so a link can only open what the mod itself printed, and only for a while.
 */
public final class Liens {
    public static final long DUREE_MS = 900000;
    public static final int MAX = 256;
    private static final int OCTETS = 6;
    private static final char[] HEX = "0123456789abcdef".toCharArray();

    static final class Entree {
        final Demande demande;
        final long cree;

        Entree(Demande demande, long cree) {
            this.demande = demande;
            this.cree = cree;
        }
    }

    private final SecureRandom hasard = new SecureRandom();
    private final Map<String, Entree> entrees = new LinkedHashMap<>();
    private final Horloge horloge;

    public Liens() {
        this(Horloge.SYSTEME);
    }

    public Liens(Horloge horloge) {
        this.horloge = horloge;
    }

    /** Registers a request and answers the chat command of its link. */
    public synchronized String enregistrer(Demande demande) {
        String code;
        do {
            byte[] octets = new byte[OCTETS];
            hasard.nextBytes(octets);
            char[] c = new char[OCTETS * 2];
            for (int i = 0; i < OCTETS; i++) {
                c[2 * i] = HEX[(octets[i] >> 4) & 0xf];
                c[2 * i + 1] = HEX[octets[i] & 0xf];
            }
            code = new String(c);
        } while (entrees.containsKey(code));
        entrees.put(code, new Entree(demande, horloge.maintenant()));
        Iterator<String> plusVieux = entrees.keySet().iterator();
        while (entrees.size() > MAX) {
            plusVieux.next();
            plusVieux.remove();
        }
        return "/hd #" + code;
    }

    /** The request of a code, or null when it is unknown or expired. The entry stays: links click again. */
    public synchronized Demande prendre(String code) {
        Entree e = entrees.get(code);
        if (e == null || horloge.maintenant() - e.cree > DUREE_MS) {
            return null;
        }
        return e.demande;
    }

    /** True when the line is a live link command of ours. */
    public boolean connu(String ligne) {
        if (!Analyse.estPourNous(ligne)) {
            return false;
        }
        Analyse a = Analyse.analyser(ligne);
        return a.genre == Analyse.Genre.LIEN && prendre(a.texte) != null;
    }
}
