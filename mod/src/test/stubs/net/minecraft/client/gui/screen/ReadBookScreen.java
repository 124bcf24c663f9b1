package net.minecraft.client.gui.screen;

// Test-time stand-in of the book reading screen.
public class ReadBookScreen extends Screen {
    public ReadBookScreen() {
        super(null);
    }
}
