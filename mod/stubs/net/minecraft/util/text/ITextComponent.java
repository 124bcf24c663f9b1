package net.minecraft.util.text;

public interface ITextComponent {
    String getString();
}
