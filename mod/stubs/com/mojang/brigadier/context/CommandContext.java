package com.mojang.brigadier.context;

public class CommandContext<S> {
    private final S source;
    private final String input;

    // The game's context comes from parsing; the tests never need one.
    private CommandContext(S source, String input) {
        this.source = source;
        this.input = input;
    }

    public S getSource() {
        return source;
    }

    public String getInput() {
        return input;
    }
}
