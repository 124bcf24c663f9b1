package net.minecraft.client.gui;

// Test-time stand-in of the chat's suggestion box: counts how often it recomputes.
public class CommandSuggestionHelper {
    public int recalculs;

    private void func_228111_a_() {
        recalculs++;
    }
}
