package fr.ardenvel.hatcherydenbridge.commande;

import com.google.gson.JsonElement;
import fr.ardenvel.hatcherydenbridge.Journal;
import fr.ardenvel.hatcherydenbridge.Json;
import fr.ardenvel.hatcherydenbridge.donnees.Cache;
import fr.ardenvel.hatcherydenbridge.donnees.Catalogue;
import fr.ardenvel.hatcherydenbridge.pont.Acces;
import fr.ardenvel.hatcherydenbridge.pont.ClientPont;
import fr.ardenvel.hatcherydenbridge.pont.Decouverte;
import java.io.IOException;
import java.net.SocketTimeoutException;
import java.util.List;
import java.util.concurrent.Executor;

/**
 * Runs /hd lines on the mod's worker, one at a time: readiness, catalogue, resolution, the open request,
 * and exactly one message for the player however it ends (or the four lines of the help).
 */
public final class Executeur {
    /** How the executor speaks to the player; the game side implements it. */
    public interface Sortie {
        void dire(Message message);

        void barre(String texte);
    }

    static final String ROUTE_OUVRIR = "/minecraft/ouvrir";
    /** The bridge waits 15 s for the page, then answers 504 itself. */
    static final int LECTURE_OUVRIR_MS = 20000;
    static final int PROPOSITIONS_MAX = 8;

    static final String EXPIRE = "Ce lien a expiré — retape la commande.";
    static final String LANCEMENT = "Lancement de HatcheryDen…";
    static final String PROTOCOLE = "Ce mod et HatcheryDen ne se comprennent plus : mets HatcheryDen à jour, "
        + "elle mettra le mod à jour à son tour.";
    static final String NE_REPOND_PAS = "HatcheryDen ne répond pas. Réessaie dans un instant.";
    static final String INJOIGNABLE = "Impossible de joindre HatcheryDen.";
    static final String SANS_DONNEES = "HatcheryDen n'a pas donné ses données. Réessaie dans un instant.";
    static final String INATTENDU = "Quelque chose s'est mal passé. Le détail est dans logs/latest.log.";

    private final Acces acces;
    private final Cache cache;
    private final ClientPont client;
    private final Liens liens;
    private final Sortie sortie;
    private final Executor fil;

    public Executeur(Acces acces, Cache cache, ClientPont client, Liens liens, Sortie sortie, Executor fil) {
        this.acces = acces;
        this.cache = cache;
        this.client = client;
        this.liens = liens;
        this.sortie = sortie;
        this.fil = fil;
    }

    /** Queues the line on the worker and returns at once (the game thread calls this). */
    public void executer(String ligne) {
        fil.execute(() -> {
            long debut = System.nanoTime();
            try {
                executerMaintenant(ligne);
            } catch (RuntimeException | LinkageError e) {
                Journal.anomalie("/hd : erreur inattendue pour « " + ligne + " »", e);
                dire(INATTENDU);
            } finally {
                Journal.detail("/hd « {} » traité en {} ms", ligne, (System.nanoTime() - debut) / 1000000);
            }
        });
    }

    /** Runs the line on the calling thread. */
    public void executerMaintenant(String ligne) {
        if (!Analyse.estPourNous(ligne)) {
            dire(Issue.invalide("commande", ligne, ""), null);
            return;
        }
        Analyse analyse = Analyse.analyser(ligne);
        switch (analyse.genre) {
            case AIDE:
                aide();
                return;
            case LIEN: {
                Demande demande = liens.prendre(analyse.texte);
                if (demande == null) {
                    dire(EXPIRE);
                    return;
                }
                Decouverte d = pret();
                if (d != null) {
                    ouvrir(d, demande, null, false);
                }
                return;
            }
            case ACCUEIL: {
                Decouverte d = pret();
                if (d != null) {
                    ouvrir(d, Demande.accueil(), null, false);
                }
                return;
            }
            default:
                break;
        }
        Decouverte d = pret();
        if (d == null) {
            return;
        }
        Catalogue catalogue;
        try {
            catalogue = cache.obtenir(d, false);
        } catch (IOException e) {
            Journal.detail("catalogue indisponible : {}", e.toString());
            dire(SANS_DONNEES);
            return;
        }
        Issue issue = Resolveur.resoudre(analyse, catalogue);
        if (issue.genre == Issue.Genre.OUVRIR) {
            ouvrir(d, issue.demande, analyse, true);
        } else {
            dire(issue, catalogue);
        }
    }

    // The discovery to talk to, or null once the player has been told why there is none.
    private Decouverte pret() {
        Acces.Resultat r = acces.assurer(() -> dire(LANCEMENT));
        switch (r.etat) {
            case PRET:
                return r.decouverte;
            case PROTOCOLE:
                dire(PROTOCOLE);
                return null;
            case DELAI:
                dire(NE_REPOND_PAS);
                return null;
            default:
                dire(INJOIGNABLE);
                return null;
        }
    }

    private void ouvrir(Decouverte d, Demande demande, Analyse analyse, boolean reessai) {
        ClientPont.Reponse r;
        try {
            r = client.post(d, ROUTE_OUVRIR, demande.json(), LECTURE_OUVRIR_MS);
        } catch (SocketTimeoutException e) {
            dire(NE_REPOND_PAS);
            return;
        } catch (IOException e) {
            Journal.detail("ouverture impossible : {}", e.toString());
            dire(INJOIGNABLE);
            return;
        }
        if (r.ok() && Json.vrai(r.corps, "ok")) {
            String titre = Json.texte(r.corps, "titre");
            sortie.barre("HatcheryDen · " + (titre.isEmpty() ? demande.libelle : titre));
            return;
        }
        String refus = r.erreur();
        Journal.detail("ouverture refusée : HTTP {} {}", r.statut, r.corps);
        if (r.statut == 504) {
            dire(NE_REPOND_PAS);
            return;
        }
        if ("pixelmonworld".equals(refus)) {
            Catalogue catalogue = cache.actuel();
            try {
                catalogue = cache.obtenir(d, true);
            } catch (IOException e) {
                // The one in use tells the state well enough.
            }
            dire(Issue.inaccessible(), catalogue);
            return;
        }
        if (("inconnu".equals(refus) || "introuvable".equals(refus)) && reessai && analyse != null) {
            // The page may know names the catalogue in use does not: read it again, resolve once more.
            try {
                Catalogue catalogue = cache.obtenir(d, true);
                Issue issue = Resolveur.resoudre(analyse, catalogue);
                if (issue.genre == Issue.Genre.OUVRIR) {
                    ouvrir(d, issue.demande, analyse, false);
                } else {
                    dire(issue, catalogue);
                }
                return;
            } catch (IOException e) {
                Journal.detail("catalogue indisponible : {}", e.toString());
            }
        }
        Message m = Message.pp().texte("HatcheryDen n'a pas pu ouvrir ").valeur(demande.libelle);
        JsonElement valeurs = r.corps.get("valeurs");
        if (valeurs != null && valeurs.isJsonArray() && valeurs.getAsJsonArray().size() > 0) {
            m.texte(" — inconnu : ").valeur(valeurs.toString());
        }
        sortie.dire(m.texte("."));
    }

    private void dire(String texte) {
        sortie.dire(Message.pp().texte(texte));
    }

    /** Tells an outcome that opens nothing; {@code catalogue} (may be null) gives the server Pokédex state. */
    void dire(Issue issue, Catalogue catalogue) {
        sortie.dire(message(issue, catalogue));
    }

    static Message message(Issue issue, Catalogue catalogue) {
        Message m = Message.pp();
        switch (issue.genre) {
            case AMBIGU:
                m.texte("Plusieurs " + ("zone".equals(issue.sujet) ? "zones" : issue.sujet) + " pour « ")
                    .valeur(issue.cherche).texte(" » : ");
                propositions(m, issue.choix);
                return m;
            case INTROUVABLE:
                m.texte(majuscule(issue.sujet) + " introuvable : ").valeur(issue.cherche);
                if (!issue.choix.isEmpty()) {
                    m.texte(" — tu voulais dire ");
                    propositions(m, issue.choix);
                    m.texte(" ?");
                }
                return m;
            case INACCESSIBLE:
                return m.texte(inaccessible(catalogue == null ? "" : catalogue.etatPixelmonworld));
            default:
                break;
        }
        if ("commande".equals(issue.sujet)) {
            return m.texte("Rien trouvé pour « ").valeur(issue.cherche).texte(" ». Tape /hd aide.");
        }
        if (issue.cherche.isEmpty() || "valeur".equals(issue.sujet)) {
            return m.texte(issue.detail);
        }
        m.texte(majuscule(issue.sujet) + ("type".equals(issue.sujet) ? " inconnu : " : " inconnue : "))
            .valeur(issue.cherche);
        if (!issue.detail.isEmpty()) {
            m.texte(". " + issue.detail);
        }
        return m;
    }

    private static String inaccessible(String etat) {
        switch (etat) {
            case "sans-compte":
                return "Connecte-toi dans HatcheryDen pour voir les zones de PixelmonWorld.";
            case "hors-ligne":
                return "HatcheryDen n'arrive pas à joindre son serveur : les zones de PixelmonWorld reviendront avec "
                    + "la connexion. Les fiches, elles, marchent.";
            default:
                return "Le Pokédex de PixelmonWorld n'est pas ouvert à ton compte HatcheryDen.";
        }
    }

    private static void propositions(Message m, List<Issue.Choix> choix) {
        int n = Math.min(PROPOSITIONS_MAX, choix.size());
        for (int i = 0; i < n; i++) {
            if (i > 0) {
                m.texte(" · ");
            }
            m.lien(choix.get(i).libelle, choix.get(i).demande);
        }
        if (choix.size() > PROPOSITIONS_MAX) {
            m.texte(" … (+" + (choix.size() - PROPOSITIONS_MAX) + ")");
        }
    }

    private static String majuscule(String s) {
        if (s.isEmpty()) {
            return s;
        }
        int premier = s.codePointAt(0);
        return new String(Character.toChars(Character.toUpperCase(premier))) + s.substring(Character.charCount(premier));
    }

    private void aide() {
        sortie.dire(Message.pp().texte("Tab complète chaque mot. Alias : p, z, d."));
        sortie.dire(new Message().valeur(" /hd pokemon <nom>").texte(" — la fiche : /hd pokemon Dracaufeu"));
        sortie.dire(new Message().valeur(" /hd zone <zone> [rare …] [type …] [generation …] [sous-zone …]")
            .texte(" — /hd zone Zone 1 rare Rare Épique type Feu"));
        sortie.dire(new Message().valeur(" /hd dex [rare …] [type …] [generation …]")
            .texte(" — le Pokédex du serveur filtré · ").valeur("/hd").texte(" seul ouvre HatcheryDen"));
    }
}
