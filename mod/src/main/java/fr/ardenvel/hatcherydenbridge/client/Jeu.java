package fr.ardenvel.hatcherydenbridge.client;

import fr.ardenvel.hatcherydenbridge.Journal;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.util.Locale;
import java.util.concurrent.Executor;
import net.minecraftforge.fml.common.ObfuscationReflectionHelper;

/**
 * The only door to Minecraft's own classes: found by name and reached through their SRG members, so that
 * one jar serves the obfuscated game. Looked up once; when anything is missing the mod goes dormant for
 * the run (commands still reach the program, the game shows nothing).
 */
public final class Jeu {
    static final String MINECRAFT = "net.minecraft.client.Minecraft";
    static final String CONNEXION = "net.minecraft.client.network.play.ClientPlayNetHandler";
    static final String AFFICHAGE = "net.minecraft.client.gui.IngameGui";
    static final String CHAT = "net.minecraft.client.gui.NewChatGui";
    static final String ECRAN_CHAT = "net.minecraft.client.gui.screen.ChatScreen";
    static final String ECRAN_LIVRE = "net.minecraft.client.gui.screen.ReadBookScreen";
    static final String CHAMP = "net.minecraft.client.gui.widget.TextFieldWidget";
    static final String SUGGESTIONS = "net.minecraft.client.gui.CommandSuggestionHelper";
    static final String COMPOSANT = "net.minecraft.util.text.ITextComponent";
    static final String SERIALISEUR = "net.minecraft.util.text.ITextComponent$Serializer";

    private final ClassLoader chargeur;
    private volatile boolean pret;
    private volatile boolean enVeille;

    private Method getInstance;
    private Method getConnection;
    private Field gui;
    private Field screen;
    private Method getCommands;
    private Method getChat;
    private Method setOverlay;
    private Method addMessage;
    private Method addRecentChat;
    private Class<?> ecranChat;
    private Class<?> ecranLivre;
    private Field input;
    private Field commandSuggestions;
    private Method getValue;
    private Method updateCommandInfo;
    private Method fromJson;

    public Jeu() {
        this(Jeu.class.getClassLoader());
    }

    Jeu(ClassLoader chargeur) {
        this.chargeur = chargeur;
    }

    /** Finds every member once; true when the game has the expected shape. Never retried. */
    public synchronized boolean preparer() {
        if (pret || enVeille) {
            return pret;
        }
        try {
            Class<?> minecraft = classe(MINECRAFT);
            Class<?> affichage = classe(AFFICHAGE);
            Class<?> chat = classe(CHAT);
            Class<?> composant = classe(COMPOSANT);
            getInstance = methode(minecraft, "func_71410_x");
            getConnection = methode(minecraft, "func_147114_u");
            gui = champ(minecraft, "field_71456_v");
            screen = champ(minecraft, "field_71462_r");
            getCommands = methode(classe(CONNEXION), "func_195515_i");
            getChat = methode(affichage, "func_146158_b");
            setOverlay = methode(affichage, "func_175188_a", composant, boolean.class);
            addMessage = methode(chat, "func_146227_a", composant);
            addRecentChat = methode(chat, "func_146239_a", String.class);
            ecranChat = classe(ECRAN_CHAT);
            ecranLivre = classe(ECRAN_LIVRE);
            input = champ(ecranChat, "field_146415_a");
            commandSuggestions = champ(ecranChat, "field_228174_e_");
            getValue = methode(classe(CHAMP), "func_146179_b");
            updateCommandInfo = methode(classe(SUGGESTIONS), "func_228111_a_");
            fromJson = methode(classe(SERIALISEUR), "func_240643_a_", String.class);
            pret = true;
        } catch (ReflectiveOperationException | RuntimeException | LinkageError e) {
            enVeille = true;
            Journal.anomalie("Minecraft n'a pas la forme attendue (1.16.5, Forge 36) : HatcheryDen Bridge se met en veille",
                e);
        }
        return pret;
    }

    public boolean enVeille() {
        return enVeille;
    }

    private Class<?> classe(String nom) throws ClassNotFoundException {
        return Class.forName(nom, false, chargeur);
    }

    // The helper's own failures name neither class nor member: ours do, once.
    private static Method methode(Class<?> c, String nom, Class<?>... parametres) {
        try {
            return ObfuscationReflectionHelper.findMethod(c, nom, parametres);
        } catch (RuntimeException e) {
            throw new IllegalStateException(c.getName() + "." + nom + " introuvable", e);
        }
    }

    private static Field champ(Class<?> c, String nom) {
        try {
            return ObfuscationReflectionHelper.findField(c, nom);
        } catch (RuntimeException e) {
            throw new IllegalStateException(c.getName() + "." + nom + " introuvable", e);
        }
    }

    private Object instance() throws ReflectiveOperationException {
        return getInstance.invoke(null);
    }

    /** Runs the task on the game thread; dropped when the game is not reachable. */
    public void surFilJeu(Runnable tache) {
        if (!preparer()) {
            return;
        }
        try {
            ((Executor) instance()).execute(tache);
        } catch (ReflectiveOperationException | RuntimeException e) {
            Journal.anomalie("fil du jeu injoignable", e);
        }
    }

    private Object chat() throws ReflectiveOperationException {
        return getChat.invoke(gui.get(instance()));
    }

    /** Adds a line of chat-component JSON to the chat. Game thread. */
    public void afficher(String json) {
        if (!preparer()) {
            return;
        }
        try {
            addMessage.invoke(chat(), fromJson.invoke(null, json));
        } catch (ReflectiveOperationException | RuntimeException e) {
            Journal.anomalie("message non affiché", e);
        }
    }

    /** Shows chat-component JSON in the action bar. Game thread. */
    public void barre(String json) {
        if (!preparer()) {
            return;
        }
        try {
            setOverlay.invoke(gui.get(instance()), fromJson.invoke(null, json), false);
        } catch (ReflectiveOperationException | RuntimeException e) {
            Journal.anomalie("barre non affichée", e);
        }
    }

    /** Adds a line to the history the up arrow walks through. Game thread. */
    public void ajouterHistorique(String ligne) {
        if (!preparer()) {
            return;
        }
        try {
            addRecentChat.invoke(chat(), ligne);
        } catch (ReflectiveOperationException | RuntimeException e) {
            Journal.detail("historique : {}", e.toString());
        }
    }

    /**
     * Whether the player typed the line: true when the chat's input holds it, false when it comes from a
     * click in the open chat or in a book, null when that cannot be told.
     */
    public Boolean duClavier(String ligne) {
        if (!preparer()) {
            return null;
        }
        try {
            Object ecran = screen.get(instance());
            if (ecranChat.isInstance(ecran)) {
                Object valeur = getValue.invoke(input.get(ecran));
                return valeur != null && valeur.toString().trim().equals(ligne);
            }
            if (ecranLivre.isInstance(ecran)) {
                return Boolean.FALSE;
            }
            return null;
        } catch (ReflectiveOperationException | RuntimeException e) {
            return null;
        }
    }

    /** The client's command tree, or null outside a world. */
    public Object commandes() {
        if (!preparer()) {
            return null;
        }
        try {
            Object connexion = getConnection.invoke(instance());
            return connexion == null ? null : getCommands.invoke(connexion);
        } catch (ReflectiveOperationException | RuntimeException e) {
            return null;
        }
    }

    public boolean estChat(Object ecran) {
        return preparer() && ecranChat.isInstance(ecran);
    }

    /** Recomputes the open chat's suggestions when it holds a /hd line. Game thread. */
    public void rafraichirSuggestions() {
        if (!preparer()) {
            return;
        }
        try {
            Object ecran = screen.get(instance());
            if (!ecranChat.isInstance(ecran)) {
                return;
            }
            Object valeur = getValue.invoke(input.get(ecran));
            Object aide = commandSuggestions.get(ecran);
            if (valeur != null && valeur.toString().trim().toLowerCase(Locale.ROOT).startsWith("/hd") && aide != null) {
                updateCommandInfo.invoke(aide);
            }
        } catch (ReflectiveOperationException | RuntimeException e) {
            Journal.detail("suggestions non rafraîchies : {}", e.toString());
        }
    }
}
