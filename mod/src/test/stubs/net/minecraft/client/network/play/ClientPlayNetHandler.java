package net.minecraft.client.network.play;

import com.mojang.brigadier.CommandDispatcher;

// Test-time stand-in: the play connection and the command tree the server sent.
public class ClientPlayNetHandler {
    private volatile CommandDispatcher<Object> commandes = new CommandDispatcher<>();

    private CommandDispatcher<Object> func_195515_i() {
        return commandes;
    }

    public CommandDispatcher<Object> commandes() {
        return commandes;
    }

    /** The server sends a new tree. */
    public void nouvelArbre(CommandDispatcher<Object> arbre) {
        commandes = arbre;
    }
}
