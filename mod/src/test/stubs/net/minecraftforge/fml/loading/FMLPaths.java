package net.minecraftforge.fml.loading;

import java.nio.file.Path;
import java.nio.file.Paths;

public enum FMLPaths {
    GAMEDIR,
    MODSDIR,
    CONFIGDIR,
    FMLCONFIG;

    // Test-time version: the game resolves these from its folder, tests point them where they like.
    private static volatile Path racine = Paths.get("").toAbsolutePath();
    private static volatile RuntimeException echec;

    public Path get() {
        if (echec != null) {
            throw echec;
        }
        switch (this) {
            case GAMEDIR:
                return racine;
            case MODSDIR:
                return racine.resolve("mods");
            case CONFIGDIR:
                return racine.resolve("config");
            default:
                return racine.resolve("config").resolve("fml.toml");
        }
    }

    public static void racine(Path dossier) {
        racine = dossier;
        echec = null;
    }

    public static void echouer(RuntimeException erreur) {
        echec = erreur;
    }
}
