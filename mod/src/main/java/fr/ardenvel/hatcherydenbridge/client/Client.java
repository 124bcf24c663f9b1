package fr.ardenvel.hatcherydenbridge.client;

import com.google.gson.JsonObject;
import fr.ardenvel.hatcherydenbridge.Config;
import fr.ardenvel.hatcherydenbridge.HatcherydenBridge;
import fr.ardenvel.hatcherydenbridge.Journal;
import fr.ardenvel.hatcherydenbridge.commande.Analyse;
import fr.ardenvel.hatcherydenbridge.commande.Executeur;
import fr.ardenvel.hatcherydenbridge.commande.Liens;
import fr.ardenvel.hatcherydenbridge.commande.Message;
import fr.ardenvel.hatcherydenbridge.donnees.Cache;
import fr.ardenvel.hatcherydenbridge.pont.Acces;
import fr.ardenvel.hatcherydenbridge.pont.ClientPont;
import java.io.IOException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.RejectedExecutionException;
import java.util.concurrent.atomic.AtomicBoolean;
import net.minecraftforge.client.event.ClientChatEvent;
import net.minecraftforge.client.event.ClientPlayerNetworkEvent;
import net.minecraftforge.client.event.GuiOpenEvent;
import net.minecraftforge.common.MinecraftForge;
import net.minecraftforge.event.TickEvent;
import net.minecraftforge.eventbus.api.EventPriority;
import net.minecraftforge.eventbus.api.IEventBus;
import net.minecraftforge.fml.loading.FMLPaths;

/** The mod on the game's client: everything it builds at start-up lives for the game's run. */
public final class Client {
    static final int CONNEXION_MS = 800;
    static final long ATTENTE_PROGRAMME_MS = 45000;
    static final String PAS_DU_CLAVIER = "Commande ignorée : elle ne vient pas de ton clavier.";

    private static volatile Client actif;

    final Config config;
    final Jeu jeu;
    final Cache cache;
    final Acces acces;
    final Liens liens;
    final Executeur executeur;
    final ExecutorService fil;
    final SuggestionsChat suggestions = new SuggestionsChat();
    private final AtomicBoolean rafraichissement = new AtomicBoolean();

    Client(Path dossier, Config config, Jeu jeu, IEventBus bus) {
        this.config = config;
        this.jeu = jeu;
        // The worker never keeps the game alive.
        fil = Executors.newSingleThreadExecutor(r -> {
            Thread t = new Thread(r, HatcherydenBridge.NOM);
            t.setDaemon(true);
            return t;
        });
        ClientPont client = new ClientPont(CONNEXION_MS, config.delaiReseauMs);
        acces = new Acces(client, ATTENTE_PROGRAMME_MS);
        cache = new Cache(client, config.dureeCacheMinutes * 60000L, dossier.resolve(Cache.FICHIER));
        cache.chargerDisque();
        liens = new Liens();
        executeur = new Executeur(acces, cache, client, liens, new SortieJeu(), fil);
        // Names that just arrived show at once in an open chat.
        cache.surNouveau(() -> jeu.surFilJeu(jeu::rafraichirSuggestions));
        suggestions.preparer(cache, this::rafraichirEnFond);

        bus.addListener(EventPriority.HIGHEST, false, ClientChatEvent.class, this::surChat);
        bus.addListener(EventPriority.NORMAL, false, TickEvent.ClientTickEvent.class, this::surTick);
        bus.addListener(EventPriority.NORMAL, false, ClientPlayerNetworkEvent.LoggedInEvent.class,
            e -> rafraichirEnFond());
        bus.addListener(EventPriority.NORMAL, false, GuiOpenEvent.class, this::surEcran);
        Journal.detail("HatcheryDen Bridge prêt");
    }

    /** Called once by the entry class, on Forge's mod-loading thread. */
    public static void demarrer() {
        Path dossier = dossierConfig();
        Config c = Config.charger(dossier.resolve(Config.FICHIER));
        Journal.debug(c.debug);
        actif = new Client(dossier, c, new Jeu(), MinecraftForge.EVENT_BUS);
    }

    /** The settings in force, null before the start-up. */
    public static Config config() {
        Client c = actif;
        return c == null ? null : c.config;
    }

    static Path dossierConfig() {
        try {
            return FMLPaths.CONFIGDIR.get();
        } catch (RuntimeException e) {
            return Paths.get("config");
        }
    }

    /** Fetches the catalogue on the worker when it is stale, once at a time, never starting the program. */
    public void rafraichirEnFond() {
        if (cache.frais() || !rafraichissement.compareAndSet(false, true)) {
            return;
        }
        try {
            fil.execute(() -> {
                try {
                    Acces.Resultat r = acces.sansLancer();
                    if (r.pret()) {
                        cache.obtenir(r.decouverte, false);
                    }
                } catch (IOException | RuntimeException e) {
                    Journal.detail("catalogue non rafraîchi : {}", e.toString());
                } finally {
                    rafraichissement.set(false);
                }
            });
        } catch (RejectedExecutionException e) {
            rafraichissement.set(false);
        }
    }

    // First of all listeners: a /hd line never reaches the server nor anyone else.
    void surChat(ClientChatEvent e) {
        String message = e.getOriginalMessage();
        if (!Analyse.estPourNous(message)) {
            return;
        }
        e.setCanceled(true);
        try {
            String ligne = message.trim();
            Boolean clavier = jeu.duClavier(ligne);
            if (Boolean.FALSE.equals(clavier) && !liens.connu(ligne)) {
                // A server's chat text or a book can carry a click that runs a command.
                Journal.info("/hd ignoré, il ne vient pas du clavier : {}", ligne);
                new SortieJeu().dire(Message.pp().texte(PAS_DU_CLAVIER));
                return;
            }
            if (!Boolean.FALSE.equals(clavier)) {
                jeu.ajouterHistorique(ligne);
            }
            executeur.executer(ligne);
        } catch (RuntimeException ex) {
            Journal.anomalie("/hd : erreur à la lecture de la commande", ex);
        }
    }

    void surTick(TickEvent.ClientTickEvent e) {
        if (e.phase != TickEvent.Phase.END) {
            return;
        }
        try {
            suggestions.greffer(jeu.commandes());
        } catch (RuntimeException ex) {
            Journal.detail("greffe : {}", ex.toString());
        }
    }

    void surEcran(GuiOpenEvent e) {
        try {
            if (jeu.estChat(e.getGui())) {
                rafraichirEnFond();
            }
        } catch (RuntimeException ex) {
            Journal.detail("écran : {}", ex.toString());
        }
    }

    /** The executor's voice in the game: converted where it is said, shown on the game thread. */
    final class SortieJeu implements Executeur.Sortie {
        @Override
        public void dire(Message message) {
            String json = message.json(liens);
            jeu.surFilJeu(() -> jeu.afficher(json));
        }

        @Override
        public void barre(String texte) {
            JsonObject o = new JsonObject();
            o.addProperty("text", texte);
            o.addProperty("color", "gold");
            String json = o.toString();
            jeu.surFilJeu(() -> jeu.barre(json));
        }
    }
}
