package net.minecraftforge.fml;

import java.util.function.Supplier;

public class ModLoadingContext {
    private ModLoadingContext() {
    }

    public static ModLoadingContext get() {
        throw new UnsupportedOperationException("stand-in of the game");
    }

    public <T> void registerExtensionPoint(ExtensionPoint<T> point, Supplier<T> extension) {
        throw new UnsupportedOperationException("stand-in of the game");
    }
}
