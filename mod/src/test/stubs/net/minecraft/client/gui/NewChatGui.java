package net.minecraft.client.gui;

import java.util.ArrayList;
import java.util.List;
import net.minecraft.util.text.ITextComponent;

// Test-time stand-in of the chat window: records its lines and its history of sent lines.
public class NewChatGui {
    public final List<ITextComponent> lignes = new ArrayList<>();
    public final List<String> historique = new ArrayList<>();

    private void func_146227_a(ITextComponent ligne) {
        lignes.add(ligne);
    }

    private void func_146239_a(String envoyee) {
        historique.add(envoyee);
    }
}
