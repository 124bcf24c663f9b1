package fr.ardenvel.hatcherydenbridge.donnees;

import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import fr.ardenvel.hatcherydenbridge.Fichiers;
import fr.ardenvel.hatcherydenbridge.Horloge;
import fr.ardenvel.hatcherydenbridge.Json;
import fr.ardenvel.hatcherydenbridge.pont.ClientPont;
import fr.ardenvel.hatcherydenbridge.pont.Decouverte;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * The catalogue in use, how long it counts as fresh, and its copy on disk so that completion has names
 * right after the game starts. Fetches are one at a time; readers never wait.
 */
public final class Cache {
    public static final String FICHIER = "hatcherydenbridge-catalogue.json";
    public static final long DISQUE_MAX_MS = 604800000L;
    /** The bridge itself waits up to 30 s for the page. */
    static final int LECTURE_MIN_MS = 30000;
    private static final String[] GARDES = {
        "connecte", "pixelmonworld", "pokemon", "zones", "raretes", "types", "generations"};

    private final ClientPont client;
    private final long dureeMs;
    private final Path disque;
    private final Horloge horloge;
    private volatile Catalogue catalogue;
    private volatile long recuLe;
    private volatile Runnable surNouveau;

    public Cache(ClientPont client, long dureeMs, Path disque) {
        this(client, dureeMs, disque, Horloge.SYSTEME);
    }

    public Cache(ClientPont client, long dureeMs, Path disque, Horloge horloge) {
        this.client = client;
        this.dureeMs = dureeMs;
        this.disque = disque;
        this.horloge = horloge;
    }

    /** The catalogue in use, or null; no input or output. */
    public Catalogue actuel() {
        return catalogue;
    }

    public boolean frais() {
        long recu = recuLe;
        return catalogue != null && recu > 0 && horloge.maintenant() - recu < dureeMs;
    }

    public void surNouveau(Runnable rappel) {
        surNouveau = rappel;
    }

    /** The catalogue, fetched from the bridge unless the one in use is fresh and {@code forcer} is false. */
    public synchronized Catalogue obtenir(Decouverte decouverte, boolean forcer) throws IOException {
        Catalogue enCours = catalogue;
        if (!forcer && frais()) {
            return enCours;
        }
        ClientPont.Reponse r = client.get(decouverte, "/minecraft/catalogue",
            Math.max(client.delaiLecture(), LECTURE_MIN_MS));
        if (r.statut != 200) {
            throw new IOException("catalogue : HTTP " + r.statut + " " + r.erreur());
        }
        if (!catalogueRecu(r.corps)) {
            throw new IOException("catalogue : pas de liste dans la réponse " + r.erreur());
        }
        Catalogue nouveau = Catalogue.lire(r.corps);
        catalogue = nouveau;
        recuLe = horloge.maintenant();
        ecrireDisque(r.corps);
        Runnable rappel = surNouveau;
        if (rappel != null) {
            rappel.run();
        }
        return nouveau;
    }

    // The page answers {"ok":false,...} when its handler fails: that is no catalogue, and must not
    // replace the last good one, in memory or on disk.
    private static boolean catalogueRecu(JsonObject reponse) {
        JsonElement ok = reponse.get("ok");
        boolean refuse = ok != null && !(ok.isJsonPrimitive() && ok.getAsJsonPrimitive().isBoolean() && ok.getAsBoolean());
        JsonElement pokemon = reponse.get("pokemon");
        return !refuse && pokemon != null && pokemon.isJsonArray();
    }

    // Only what the catalogue is read from: the answer's state text is derived again on reading.
    private void ecrireDisque(JsonObject reponse) {
        if (disque == null) {
            return;
        }
        JsonObject copie = new JsonObject();
        for (String cle : GARDES) {
            JsonElement e = reponse.get(cle);
            if (e != null) {
                copie.add(cle, e);
            }
        }
        try {
            Fichiers.ecrire(disque, copie.toString().getBytes(StandardCharsets.UTF_8));
        } catch (IOException | RuntimeException e) {
            // The fetch succeeded; the next one writes the copy again.
        }
    }

    /** Loads a disk copy of at most seven days, stale from the outset so the first use fetches anew. */
    public void chargerDisque() {
        if (disque == null || !Files.isRegularFile(disque)) {
            return;
        }
        Catalogue lu;
        try {
            if (horloge.maintenant() - Files.getLastModifiedTime(disque).toMillis() > DISQUE_MAX_MS) {
                return;
            }
            JsonObject o = Json.objet(new String(Files.readAllBytes(disque), StandardCharsets.UTF_8));
            if (o == null) {
                return;
            }
            lu = Catalogue.lire(o);
        } catch (IOException | RuntimeException e) {
            return;
        }
        synchronized (this) {
            if (catalogue == null) {
                recuLe = 0;
                catalogue = lu;
            }
        }
    }
}
