package net.minecraft.client.gui.widget;

// Test-time stand-in of an input field.
public class TextFieldWidget {
    public volatile String valeur = "";

    private String func_146179_b() {
        return valeur;
    }
}
