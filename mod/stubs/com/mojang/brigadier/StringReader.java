package com.mojang.brigadier;

public class StringReader implements ImmutableStringReader {
    private final String string;
    private int cursor;

    public StringReader(String string) {
        this.string = string;
    }

    @Override
    public String getString() {
        return string;
    }

    @Override
    public int getCursor() {
        return cursor;
    }

    public void setCursor(int cursor) {
        this.cursor = cursor;
    }

    @Override
    public String getRemaining() {
        return string.substring(cursor);
    }

    @Override
    public boolean canRead() {
        return cursor < string.length();
    }
}
