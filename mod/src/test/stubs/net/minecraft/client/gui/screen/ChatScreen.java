package net.minecraft.client.gui.screen;

import net.minecraft.client.gui.CommandSuggestionHelper;
import net.minecraft.client.gui.widget.TextFieldWidget;

// Test-time stand-in of the chat screen, with what the player has typed.
public class ChatScreen extends Screen {
    private final TextFieldWidget field_146415_a = new TextFieldWidget();
    private final CommandSuggestionHelper field_228174_e_ = new CommandSuggestionHelper();

    public ChatScreen(String saisie) {
        super(null);
        field_146415_a.valeur = saisie;
    }

    public TextFieldWidget saisie() {
        return field_146415_a;
    }

    public CommandSuggestionHelper suggestions() {
        return field_228174_e_;
    }
}
