package com.mojang.brigadier.suggestion;

import com.mojang.brigadier.context.StringRange;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.concurrent.CompletableFuture;

public class SuggestionsBuilder {
    private final String input;
    private final String inputLowerCase;
    private final int start;
    private final String remaining;
    private final List<Suggestion> result = new ArrayList<>();

    public SuggestionsBuilder(String input, String inputLowerCase, int start) {
        this.input = input;
        this.inputLowerCase = inputLowerCase;
        this.start = start;
        this.remaining = input.substring(start);
    }

    public SuggestionsBuilder(String input, int start) {
        this(input, input.toLowerCase(Locale.ROOT), start);
    }

    public String getInput() {
        return input;
    }

    public int getStart() {
        return start;
    }

    public String getRemaining() {
        return remaining;
    }

    public String getRemainingLowerCase() {
        return inputLowerCase.substring(start);
    }

    public Suggestions build() {
        if (result.isEmpty()) {
            return new Suggestions(StringRange.at(start), new ArrayList<>());
        }
        int debut = Integer.MAX_VALUE;
        int fin = Integer.MIN_VALUE;
        for (Suggestion s : result) {
            debut = Math.min(debut, s.getRange().getStart());
            fin = Math.max(fin, s.getRange().getEnd());
        }
        return new Suggestions(new StringRange(debut, fin), new ArrayList<>(result));
    }

    public CompletableFuture<Suggestions> buildFuture() {
        return CompletableFuture.completedFuture(build());
    }

    public SuggestionsBuilder suggest(String text) {
        if (text.equals(remaining)) {
            return this;
        }
        result.add(new Suggestion(StringRange.between(start, input.length()), text));
        return this;
    }

    public SuggestionsBuilder createOffset(int start) {
        return new SuggestionsBuilder(input, inputLowerCase, start);
    }

    public SuggestionsBuilder restart() {
        return createOffset(start);
    }
}
