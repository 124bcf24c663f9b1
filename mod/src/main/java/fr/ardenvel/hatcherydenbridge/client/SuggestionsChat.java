package fr.ardenvel.hatcherydenbridge.client;

import com.mojang.brigadier.CommandDispatcher;
import com.mojang.brigadier.arguments.StringArgumentType;
import com.mojang.brigadier.builder.LiteralArgumentBuilder;
import com.mojang.brigadier.builder.RequiredArgumentBuilder;
import com.mojang.brigadier.context.CommandContext;
import com.mojang.brigadier.context.StringRange;
import com.mojang.brigadier.suggestion.Suggestion;
import com.mojang.brigadier.suggestion.Suggestions;
import com.mojang.brigadier.suggestion.SuggestionsBuilder;
import com.mojang.brigadier.tree.CommandNode;
import com.mojang.brigadier.tree.RootCommandNode;
import fr.ardenvel.hatcherydenbridge.Journal;
import fr.ardenvel.hatcherydenbridge.commande.Completeur;
import fr.ardenvel.hatcherydenbridge.donnees.Cache;
import java.lang.ref.WeakReference;
import java.lang.reflect.Field;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.CompletableFuture;

/**
 * The game's own suggestion box for /hd lines: a node of our command word in the client's command tree,
 * there only to suggest (the chat hook cancels every /hd line before anything could run it).
 */
public final class SuggestionsChat {
    static final String MOT = "hd";
    static final String ARGUMENT = "requête";
    private static final String[] CARTES = {"children", "literals", "arguments"};

    private CommandNode<Object> branche;
    private WeakReference<Object> greffe = new WeakReference<>(null);
    private Cache cache;
    private Runnable rafraichir;
    private boolean retraitImpossible;

    /** Builds the node once, at start-up. */
    public void preparer(Cache cache, Runnable rafraichir) {
        this.cache = cache;
        this.rafraichir = rafraichir;
        branche = LiteralArgumentBuilder.<Object>literal(MOT)
            .executes(c -> 0)
            .then(RequiredArgumentBuilder.<Object, String>argument(ARGUMENT, StringArgumentType.greedyString())
                .executes(c -> 0)
                .suggests(this::fournir))
            .build();
    }

    /** Adds the node to the tree when it is not there yet; called at the end of every client tick. */
    @SuppressWarnings("unchecked")
    public void greffer(Object dispatcher) {
        if (branche == null || !(dispatcher instanceof CommandDispatcher)) {
            return;
        }
        RootCommandNode<Object> racine = ((CommandDispatcher<Object>) dispatcher).getRoot();
        if (greffe.get() == racine) {
            return;
        }
        CommandNode<Object> present = racine.getChild(MOT);
        if (present != null && present != branche && !retraitImpossible) {
            // The server's own node of that name: the server never receives /hd lines anyway.
            try {
                retirer(racine);
            } catch (ReflectiveOperationException | RuntimeException e) {
                retraitImpossible = true;
                Journal.detail("commande " + MOT + " du serveur conservée : {}", e.toString());
            }
        }
        if (racine.getChild(MOT) == null) {
            racine.addChild(branche);
        }
        greffe = new WeakReference<>(racine);
        Journal.detail("autocomplétion de /hd greffée");
    }

    private static void retirer(RootCommandNode<Object> racine) throws ReflectiveOperationException {
        for (String nom : CARTES) {
            Field f = CommandNode.class.getDeclaredField(nom);
            f.setAccessible(true);
            ((Map<?, ?>) f.get(racine)).remove(MOT);
        }
    }

    /** The node's suggestion provider, on the game thread: reads the catalogue in use, never waits. */
    CompletableFuture<Suggestions> fournir(CommandContext<Object> contexte, SuggestionsBuilder builder) {
        try {
            rafraichir.run();
            Completeur.Proposition p = Completeur.suggerer(builder.getRemaining(), cache.actuel());
            if (p.textes.isEmpty()) {
                return Suggestions.empty();
            }
            StringRange etendue = StringRange.between(builder.getStart() + p.debut, builder.getInput().length());
            List<Suggestion> liste = new ArrayList<>();
            for (String t : p.textes) {
                liste.add(new Suggestion(etendue, t));
            }
            return CompletableFuture.completedFuture(new Suggestions(etendue, liste));
        } catch (RuntimeException e) {
            Journal.detail("suggestions : {}", e.toString());
            return Suggestions.empty();
        }
    }
}
