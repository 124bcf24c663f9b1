package fr.ardenvel.hatcherydenbridge.client;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import fr.ardenvel.hatcherydenbridge.Config;
import fr.ardenvel.hatcherydenbridge.TestJournal;
import fr.ardenvel.hatcherydenbridge.commande.Demande;
import fr.ardenvel.hatcherydenbridge.donnees.Cache;
import fr.ardenvel.hatcherydenbridge.donnees.TestCatalogue;
import fr.ardenvel.hatcherydenbridge.pont.Decouverte;
import fr.ardenvel.hatcherydenbridge.pont.TestPont;
import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.TimeoutException;
import net.minecraft.client.Minecraft;
import net.minecraft.client.gui.screen.ChatScreen;
import net.minecraft.client.gui.screen.ReadBookScreen;
import net.minecraft.client.network.play.ClientPlayNetHandler;
import net.minecraft.util.text.ITextComponent;
import net.minecraftforge.client.event.ClientChatEvent;
import net.minecraftforge.client.event.GuiOpenEvent;
import net.minecraftforge.event.TickEvent;
import net.minecraftforge.eventbus.api.BusBuilder;
import net.minecraftforge.eventbus.api.EventPriority;
import net.minecraftforge.eventbus.api.IEventBus;
import net.minecraftforge.fml.loading.FMLPaths;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Assumptions;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/** The mod wired into a stand-in of the game: its hooks, its displays and its worker. */
class ClientTest {
    @TempDir
    Path jeu;

    private final IEventBus bus = BusBuilder.builder().build();
    private final List<String> apres = new ArrayList<>();
    private Minecraft minecraft;

    @BeforeEach
    void preparer() {
        minecraft = Minecraft.nouveau();
        System.setProperty(Decouverte.PROPRIETE, jeu.resolve("aucun-pont.json").toString());
        // A listener after ours: it must never see a /hd line.
        bus.addListener(EventPriority.LOWEST, false, ClientChatEvent.class, e -> apres.add(e.getMessage()));
    }

    @AfterEach
    void relacher() {
        System.clearProperty(Decouverte.PROPRIETE);
    }

    private Client client(Jeu j) {
        return new Client(jeu.resolve("config"), Config.parDefaut(), j, bus);
    }

    // Lets the worker finish its queue, then runs what it posted to the game thread.
    private void attendre(Client c) throws InterruptedException, ExecutionException, TimeoutException {
        c.fil.submit(() -> { }).get(60, TimeUnit.SECONDS);
        minecraft.executerTaches();
    }

    private List<String> chat() {
        List<String> l = new ArrayList<>();
        for (ITextComponent t : minecraft.affichage().chat().lignes) {
            l.add(t.getString());
        }
        return l;
    }

    private boolean taper(String ligne) {
        return bus.post(new ClientChatEvent(ligne));
    }

    @Test
    void leDossierDeConfigurationVientDeForgeOuEstRelatif() {
        FMLPaths.racine(jeu);
        assertEquals(jeu.resolve("config"), Client.dossierConfig());
        FMLPaths.echouer(new IllegalStateException("pas de Forge"));
        try {
            assertEquals(Paths.get("config"), Client.dossierConfig());
        } finally {
            FMLPaths.racine(jeu);
        }
    }

    @Test
    void uneFicheDemandeeDansLeChatSOuvreDansLeProgramme() throws Exception {
        String chemin = System.getProperty("hatcheryden.pont");
        Assumptions.assumeTrue(chemin != null && !chemin.isEmpty(), "le pont du programme n'est pas construit");
        Path programme = jeu.resolve("programme");
        Process pont = new ProcessBuilder(chemin, programme.toString()).redirectError(ProcessBuilder.Redirect.INHERIT).start();
        try {
            BufferedReader sortie = new BufferedReader(new InputStreamReader(pont.getInputStream(), StandardCharsets.UTF_8));
            assertNotNull(sortie.readLine());
            OutputStream entree = pont.getOutputStream();
            entree.write("pret\n".getBytes(StandardCharsets.US_ASCII));
            entree.flush();
            assertEquals("ok", sortie.readLine());
            System.setProperty(Decouverte.PROPRIETE, programme.resolve(Decouverte.FICHIER).toString());

            Client c = client(new Jeu());
            minecraft.ecran(new ChatScreen("/hd pokemon dracaufeu "));
            assertTrue(taper("/hd pokemon dracaufeu "));
            attendre(c);
            assertEquals(Collections.emptyList(), apres);
            assertEquals(Collections.singletonList("/hd pokemon dracaufeu"), minecraft.affichage().chat().historique);
            // The scripted page answers the data the bridge relayed as its title.
            assertEquals("[{\"text\":\"HatcheryDen · {\\\"cible\\\":\\\"pokemon\\\",\\\"cle\\\":\\\"charizard\\\"}\","
                + "\"color\":\"gold\"}]", jsons(minecraft.affichage().barre));
            assertTrue(Files.isRegularFile(jeu.resolve("config").resolve(Cache.FICHIER)));

            // The page does not know that sheet: one more catalogue, one more try, then the message.
            minecraft.ecran(new ChatScreen("/hd pikachu"));
            taper("/hd pikachu");
            minecraft.ecran(new ChatScreen("/hd pokemon xyzzy"));
            taper("/hd pokemon xyzzy");
            attendre(c);
            assertEquals(Arrays.asList("[HatcheryDen] HatcheryDen n'a pas pu ouvrir Pikachu.",
                "[HatcheryDen] Pokémon introuvable : xyzzy"), chat());
            assertEquals(1, minecraft.affichage().barre.size());
        } finally {
            pont.destroy();
            pont.waitFor();
        }
    }

    private static String jsons(List<ITextComponent> composants) {
        List<String> l = new ArrayList<>();
        for (ITextComponent t : composants) {
            l.add(((ITextComponent.Texte) t).json.toString());
        }
        return l.toString();
    }

    @Test
    void uneLigneQueLeJoueurNAPasTapeeEstRefusee() throws Exception {
        Client c = client(new Jeu());
        String lien = c.liens.enregistrer(Demande.accueil());
        try (TestJournal journal = new TestJournal()) {
            // A click in a server's chat text while the chat is open, then a click in a book.
            minecraft.ecran(new ChatScreen(""));
            assertTrue(taper("/hd pokemon Pikachu"));
            minecraft.ecran(new ReadBookScreen());
            assertTrue(taper("/hd pokemon Pikachu"));
            attendre(c);
            assertEquals(Arrays.asList("[HatcheryDen] " + Client.PAS_DU_CLAVIER, "[HatcheryDen] " + Client.PAS_DU_CLAVIER),
                chat());
            assertEquals(2, journal.commencant("INFO /hd ignoré, il ne vient pas du clavier : /hd pokemon Pikachu").size());

            // The mod's own link runs without entering the history; a line with no screen shown (another
            // mod's) is accepted and does.
            minecraft.ecran(new ChatScreen(""));
            taper(lien);
            minecraft.ecran(null);
            taper("/hd");
            attendre(c);
            assertEquals(Collections.singletonList("/hd"), minecraft.affichage().chat().historique);
            assertEquals(Arrays.asList("[HatcheryDen] Impossible de joindre HatcheryDen.",
                "[HatcheryDen] Impossible de joindre HatcheryDen."), chat().subList(2, 4));
        }
        assertFalse(taper("bonjour /hd"));
        assertEquals(Collections.singletonList("bonjour /hd"), apres);
    }

    @Test
    void ouvrirLeChatRafraichitLeCatalogueUneSeuleFois() throws Exception {
        try (TestPont pont = new TestPont(r -> r.chemin.equals("/minecraft/catalogue")
            ? TestPont.json(200, TestCatalogue.texte(true)) : TestPont.statut(true).repondre(r))) {
            Path fichier = jeu.resolve(Decouverte.FICHIER);
            Files.write(fichier, ("{\"port\":" + pont.port() + ",\"jeton\":\"" + TestPont.JETON + "\",\"protocole\":1}")
                .getBytes(StandardCharsets.UTF_8));
            System.setProperty(Decouverte.PROPRIETE, fichier.toString());
            Client c = client(new Jeu());
            ChatScreen ecran = new ChatScreen("/hd p");
            minecraft.ecran(ecran);

            CountDownLatch libre = new CountDownLatch(1);
            c.fil.execute(() -> {
                try {
                    libre.await();
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                }
            });
            bus.post(new GuiOpenEvent(ecran));
            bus.post(new GuiOpenEvent(ecran));
            bus.post(new GuiOpenEvent(new ReadBookScreen()));
            libre.countDown();
            attendre(c);
            assertEquals(Arrays.asList("/minecraft/statut", "/minecraft/catalogue"), chemins(pont));
            // The names that just arrived show at once in the open chat.
            assertEquals(1, ecran.suggestions().recalculs);

            bus.post(new GuiOpenEvent(ecran));
            attendre(c);
            assertEquals(2, chemins(pont).size());
        }
    }

    private static List<String> chemins(TestPont pont) {
        List<String> l = new ArrayList<>();
        for (TestPont.Requete r : pont.recues()) {
            l.add(r.chemin);
        }
        return l;
    }

    @Test
    void chaqueArbreDeCommandesRecoitLeNoeudEnFinDeTic() {
        client(new Jeu());
        bus.post(new TickEvent.ClientTickEvent(TickEvent.Phase.END));
        ClientPlayNetHandler connexion = new ClientPlayNetHandler();
        minecraft.connexion(connexion);
        bus.post(new TickEvent.ClientTickEvent(TickEvent.Phase.START));
        assertNull(connexion.commandes().getRoot().getChild("hd"));
        bus.post(new TickEvent.ClientTickEvent(TickEvent.Phase.END));
        assertNotNull(connexion.commandes().getRoot().getChild("hd").getChild(SuggestionsChat.ARGUMENT));
        connexion.nouvelArbre(new com.mojang.brigadier.CommandDispatcher<>());
        bus.post(new TickEvent.ClientTickEvent(TickEvent.Phase.END));
        assertNotNull(connexion.commandes().getRoot().getChild("hd"));
    }

    @Test
    void unJeuDUneAutreFormeEndortLeModSansLeCasser() throws Exception {
        // A game without the book screen: one warning, then nothing shown, and lines still run.
        ClassLoader sansLivre = new ClassLoader(Jeu.class.getClassLoader()) {
            @Override
            protected Class<?> loadClass(String nom, boolean resoudre) throws ClassNotFoundException {
                if (nom.equals(Jeu.ECRAN_LIVRE)) {
                    throw new ClassNotFoundException(nom);
                }
                return super.loadClass(nom, resoudre);
            }
        };
        try (TestJournal journal = new TestJournal()) {
            Client c = client(new Jeu(sansLivre));
            minecraft.ecran(new ChatScreen(""));
            assertTrue(taper("/hd pokemon Pikachu"));
            bus.post(new TickEvent.ClientTickEvent(TickEvent.Phase.END));
            bus.post(new GuiOpenEvent(new ChatScreen("")));
            attendre(c);
            assertEquals(Collections.emptyList(), chat());
            assertEquals(Collections.emptyList(), minecraft.affichage().chat().historique);
            List<String> avertissements = journal.commencant("WARN");
            assertEquals(Collections.singletonList("WARN Minecraft n'a pas la forme attendue (1.16.5, Forge 36) : "
                + "HatcheryDen Bridge se met en veille"), avertissements);
            assertEquals(1, journal.commencant("INFO /hd « /hd pokemon Pikachu » traité en ").size());
            assertTrue(c.jeu.enVeille());
        }
    }
}
