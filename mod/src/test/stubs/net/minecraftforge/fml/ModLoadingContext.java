package net.minecraftforge.fml;

import java.util.IdentityHashMap;
import java.util.Map;
import java.util.function.Supplier;

// Test-time version: keeps what was registered, for the tests to read back.
public class ModLoadingContext {
    private static final ModLoadingContext CONTEXTE = new ModLoadingContext();
    private final Map<ExtensionPoint<?>, Supplier<?>> extensions = new IdentityHashMap<>();

    private ModLoadingContext() {
    }

    public static ModLoadingContext get() {
        return CONTEXTE;
    }

    public <T> void registerExtensionPoint(ExtensionPoint<T> point, Supplier<T> extension) {
        extensions.put(point, extension);
    }

    @SuppressWarnings("unchecked")
    public <T> Supplier<T> extensionPoint(ExtensionPoint<T> point) {
        return (Supplier<T>) extensions.get(point);
    }
}
