package fr.ardenvel.hatcherydenbridge.commande;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/** How a command resolved: a request to send, or what went wrong and what may have been meant. */
public final class Issue {
    public enum Genre {
        OUVRIR, AMBIGU, INTROUVABLE, INVALIDE, INACCESSIBLE
    }

    /** One proposal: its text and the request that choosing it sends. */
    public static final class Choix {
        public final String libelle;
        public final Demande demande;

        public Choix(String libelle, Demande demande) {
            this.libelle = libelle;
            this.demande = demande;
        }
    }

    public final Genre genre;
    /** The request, for {@code OUVRIR} only. */
    public final Demande demande;
    public final String sujet;
    public final String cherche;
    public final List<Choix> choix;
    public final String detail;

    private Issue(Genre genre, Demande demande, String sujet, String cherche, List<Choix> choix, String detail) {
        this.genre = genre;
        this.demande = demande;
        this.sujet = sujet;
        this.cherche = cherche == null ? "" : cherche;
        this.choix = Collections.unmodifiableList(new ArrayList<>(choix));
        this.detail = detail == null ? "" : detail;
    }

    public static Issue ouvrir(Demande demande) {
        return new Issue(Genre.OUVRIR, demande, "", "", Collections.<Choix>emptyList(), "");
    }

    public static Issue ambigu(String sujet, String cherche, List<Choix> choix) {
        return new Issue(Genre.AMBIGU, null, sujet, cherche, choix, "");
    }

    public static Issue introuvable(String sujet, String cherche, List<Choix> choix) {
        return new Issue(Genre.INTROUVABLE, null, sujet, cherche, choix, "");
    }

    public static Issue invalide(String sujet, String cherche, String detail) {
        return new Issue(Genre.INVALIDE, null, sujet, cherche, Collections.<Choix>emptyList(), detail);
    }

    public static Issue inaccessible() {
        return new Issue(Genre.INACCESSIBLE, null, "", "", Collections.<Choix>emptyList(), "");
    }

    @Override
    public String toString() {
        return genre + " " + sujet + " « " + cherche + " » " + detail;
    }
}
