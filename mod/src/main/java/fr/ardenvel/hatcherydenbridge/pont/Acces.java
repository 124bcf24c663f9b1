package fr.ardenvel.hatcherydenbridge.pont;

import com.google.gson.JsonElement;
import fr.ardenvel.hatcherydenbridge.Horloge;
import fr.ardenvel.hatcherydenbridge.Json;
import java.io.IOException;
import java.nio.file.Path;
import java.util.function.Supplier;

/** Whether the program is there and ready, and starting it (at most once a minute) when it is not. */
public final class Acces {
    public static final long LANCEMENT_ESPACE_MS = 60000;
    static final int SONDE_LECTURE_MS = 1500;
    static final long ATTENTE_AUTRE_JETON_MS = 5000;
    static final long PAUSE_MS = 350;

    public enum Sonde {
        PRET, PAS_PRET, ABSENT, AUTRE_JETON, PROTOCOLE
    }

    public enum Etat {
        PRET, INJOIGNABLE, INTROUVABLE, DELAI, PROTOCOLE
    }

    public static final class Resultat {
        public final Etat etat;
        /** The discovery file read last, or null. */
        public final Decouverte decouverte;

        Resultat(Etat etat, Decouverte decouverte) {
            this.etat = etat;
            this.decouverte = decouverte;
        }

        public boolean pret() {
            return etat == Etat.PRET;
        }
    }

    private final ClientPont client;
    private final long attenteMaxMs;
    private final Lanceur lanceur;
    private final Horloge horloge;
    private final Supplier<Decouverte> decouvertes;
    private volatile long lanceLe;

    public Acces(ClientPont client, long attenteMaxMs) {
        this(client, attenteMaxMs, new Lanceur(), Horloge.SYSTEME, Decouverte::lire);
    }

    public Acces(ClientPont client, long attenteMaxMs, Lanceur lanceur, Horloge horloge,
        Supplier<Decouverte> decouvertes) {
        this.client = client;
        this.attenteMaxMs = attenteMaxMs;
        this.lanceur = lanceur;
        this.horloge = horloge;
        this.decouvertes = decouvertes;
    }

    /** One probe: no launch, no wait. */
    public Resultat sansLancer() {
        Decouverte d = decouvertes.get();
        Sonde s = sonder(d);
        return new Resultat(s == Sonde.PRET ? Etat.PRET : s == Sonde.PROTOCOLE ? Etat.PROTOCOLE : Etat.INJOIGNABLE, d);
    }

    /**
     * Makes sure the program runs and its page is ready, starting it when no bridge answers at all.
     * {@code avantLancement} (may be null) runs just before a launch. Blocks for up to the wait.
     */
    public Resultat assurer(Runnable avantLancement) {
        Decouverte d = decouvertes.get();
        Sonde s = sonder(d);
        if (s == Sonde.PRET || s == Sonde.PROTOCOLE) {
            return fin(s, d);
        }
        long limite = horloge.maintenant() + (s == Sonde.AUTRE_JETON ? ATTENTE_AUTRE_JETON_MS : attenteMaxMs);
        long maintenant = horloge.maintenant();
        if (s == Sonde.ABSENT && (lanceLe == 0 || maintenant - lanceLe > LANCEMENT_ESPACE_MS)) {
            Path exe = lanceur.chercher(d);
            if (exe == null) {
                return new Resultat(Etat.INTROUVABLE, d);
            }
            if (avantLancement != null) {
                avantLancement.run();
            }
            try {
                lanceur.lancer(exe);
            } catch (IOException | RuntimeException e) {
                return new Resultat(Etat.INTROUVABLE, d);
            }
            lanceLe = maintenant;
        }
        while (horloge.maintenant() < limite) {
            try {
                horloge.dormir(PAUSE_MS);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                break;
            }
            // A starting program writes a new file, with a new port and token.
            d = decouvertes.get();
            s = sonder(d);
            if (s == Sonde.PRET || s == Sonde.PROTOCOLE) {
                return fin(s, d);
            }
        }
        return new Resultat(s == Sonde.AUTRE_JETON ? Etat.INJOIGNABLE : Etat.DELAI, d);
    }

    private static Resultat fin(Sonde s, Decouverte d) {
        return new Resultat(s == Sonde.PRET ? Etat.PRET : Etat.PROTOCOLE, d);
    }

    Sonde sonder(Decouverte d) {
        if (d == null || !d.enMarche()) {
            return Sonde.ABSENT;
        }
        try {
            ClientPont.Reponse r = client.get(d, "/minecraft/statut", SONDE_LECTURE_MS);
            if (r.statut == 403) {
                return "hatcheryden".equals(Json.texte(r.corps, "app")) ? Sonde.AUTRE_JETON : Sonde.ABSENT;
            }
            // Eight requests in flight: the program is there and busy, and must not be started twice.
            if (r.statut == 503 && "occupe".equals(r.erreur())) {
                return Sonde.PAS_PRET;
            }
            if (r.statut != 200) {
                return Sonde.ABSENT;
            }
            JsonElement protocole = r.corps.get("protocole");
            if (protocole == null || protocole.getAsInt() != Decouverte.PROTOCOLE) {
                return Sonde.PROTOCOLE;
            }
            JsonElement pret = r.corps.get("pret");
            return pret != null && pret.getAsBoolean() ? Sonde.PRET : Sonde.PAS_PRET;
        } catch (IOException | RuntimeException e) {
            return Sonde.ABSENT;
        }
    }
}
