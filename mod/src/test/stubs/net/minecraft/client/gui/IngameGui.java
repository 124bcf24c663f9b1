package net.minecraft.client.gui;

import java.util.ArrayList;
import java.util.List;
import net.minecraft.util.text.ITextComponent;

// Test-time stand-in of the in-game display: records the action bar.
public class IngameGui {
    private final NewChatGui chat = new NewChatGui();
    public final List<ITextComponent> barre = new ArrayList<>();

    private NewChatGui func_146158_b() {
        return chat;
    }

    private void func_175188_a(ITextComponent texte, boolean animer) {
        if (animer) {
            throw new IllegalArgumentException("la barre du mod ne s'anime pas");
        }
        barre.add(texte);
    }

    public NewChatGui chat() {
        return chat;
    }
}
