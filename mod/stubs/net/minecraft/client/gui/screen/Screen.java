package net.minecraft.client.gui.screen;

import net.minecraft.util.text.ITextComponent;

public abstract class Screen {
    protected final ITextComponent title;

    protected Screen(ITextComponent titleIn) {
        this.title = titleIn;
    }

    public ITextComponent getTitle() {
        return title;
    }
}
