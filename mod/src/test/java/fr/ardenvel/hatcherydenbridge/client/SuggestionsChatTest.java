package fr.ardenvel.hatcherydenbridge.client;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotSame;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.mojang.brigadier.CommandDispatcher;
import com.mojang.brigadier.builder.LiteralArgumentBuilder;
import com.mojang.brigadier.suggestion.Suggestion;
import com.mojang.brigadier.suggestion.Suggestions;
import com.mojang.brigadier.suggestion.SuggestionsBuilder;
import com.mojang.brigadier.tree.CommandNode;
import fr.ardenvel.hatcherydenbridge.TestHorloge;
import fr.ardenvel.hatcherydenbridge.donnees.Cache;
import fr.ardenvel.hatcherydenbridge.donnees.TestCatalogue;
import fr.ardenvel.hatcherydenbridge.pont.ClientPont;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.atomic.AtomicInteger;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class SuggestionsChatTest {
    @TempDir
    Path dossier;

    private final AtomicInteger rafraichis = new AtomicInteger();
    private final SuggestionsChat suggestions = new SuggestionsChat();
    private Cache cache;

    @BeforeEach
    void preparer() throws Exception {
        // A disk copy is the quickest way to a catalogue in use without a bridge.
        Path copie = dossier.resolve("catalogue.json");
        Files.write(copie, TestCatalogue.texte(true).getBytes(StandardCharsets.UTF_8));
        cache = new Cache(new ClientPont(800, 4000), 600000, copie, new TestHorloge(System.currentTimeMillis()));
        cache.chargerDisque();
        suggestions.preparer(cache, rafraichis::incrementAndGet);
    }

    private static List<String> demander(CommandDispatcher<Object> arbre, String ligne) throws Exception {
        // As the chat asks: the argument node gets the text after "/hd ".
        CommandNode<Object> argument = arbre.getRoot().getChild("hd").getChild(SuggestionsChat.ARGUMENT);
        Suggestions s = argument.listSuggestions(null, new SuggestionsBuilder(ligne, "/hd ".length())).get();
        List<String> l = new ArrayList<>();
        for (Suggestion x : s.getList()) {
            l.add(x.getRange().getStart() + "-" + x.getRange().getEnd() + " " + x.getText() + " → " + x.apply(ligne));
        }
        return l;
    }

    @Test
    void leNoeudProposeCeQueTabMetEnPlace() throws Exception {
        CommandDispatcher<Object> arbre = new CommandDispatcher<>();
        suggestions.greffer(arbre);
        assertEquals("[6-9 Pikachu → /hd p Pikachu]", demander(arbre, "/hd p pik").toString());
        assertEquals("[13-19 Très Rare → /hd dex rare Très Rare]", demander(arbre, "/hd dex rare Très R").toString());
        assertEquals("[]", demander(arbre, "/hd pokemon ").toString());
        assertEquals(3, rafraichis.get());
        assertEquals(0, arbre.getRoot().getChild("hd").getCommand().run(null));
    }

    @Test
    void leNoeudDuServeurCedeLaPlaceEtChaqueArbreEstGreffeUneFois() {
        CommandDispatcher<Object> arbre = new CommandDispatcher<>();
        arbre.register(LiteralArgumentBuilder.literal("hd"));
        arbre.register(LiteralArgumentBuilder.literal("spawn"));
        CommandNode<Object> duServeur = arbre.getRoot().getChild("hd");
        suggestions.greffer(arbre);
        CommandNode<Object> notre = arbre.getRoot().getChild("hd");
        assertNotSame(duServeur, notre);
        assertTrue(notre.getChild(SuggestionsChat.ARGUMENT) != null);
        assertEquals(2, arbre.getRoot().getChildren().size());

        // The same tree again: nothing; a new tree gets the same node.
        suggestions.greffer(arbre);
        assertSame(notre, arbre.getRoot().getChild("hd"));
        CommandDispatcher<Object> suivant = new CommandDispatcher<>();
        suggestions.greffer(suivant);
        assertSame(notre, suivant.getRoot().getChild("hd"));
        suggestions.greffer("pas un arbre");
        suggestions.greffer(null);
    }
}
