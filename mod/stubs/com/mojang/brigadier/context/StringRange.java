package com.mojang.brigadier.context;

public class StringRange {
    private final int start;
    private final int end;

    public StringRange(int start, int end) {
        this.start = start;
        this.end = end;
    }

    public static StringRange at(int pos) {
        return new StringRange(pos, pos);
    }

    public static StringRange between(int start, int end) {
        return new StringRange(start, end);
    }

    public int getStart() {
        return start;
    }

    public int getEnd() {
        return end;
    }

    public String get(String string) {
        return string.substring(start, end);
    }

    public boolean isEmpty() {
        return start == end;
    }

    public int getLength() {
        return end - start;
    }

    @Override
    public boolean equals(Object o) {
        if (!(o instanceof StringRange)) {
            return false;
        }
        StringRange autre = (StringRange) o;
        return start == autre.start && end == autre.end;
    }

    @Override
    public int hashCode() {
        return 31 * start + end;
    }

    @Override
    public String toString() {
        return "StringRange{start=" + start + ", end=" + end + "}";
    }
}
