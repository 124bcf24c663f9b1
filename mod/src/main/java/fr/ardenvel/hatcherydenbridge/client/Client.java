package fr.ardenvel.hatcherydenbridge.client;

import fr.ardenvel.hatcherydenbridge.Config;
import fr.ardenvel.hatcherydenbridge.Journal;
import java.nio.file.Path;
import java.nio.file.Paths;
import net.minecraftforge.fml.loading.FMLPaths;

/** The mod on the game's client: everything it builds at start-up lives for the game's run. */
public final class Client {
    private static volatile Config config;

    private Client() {
    }

    /** Called once by the entry class, on Forge's mod-loading thread. */
    public static void demarrer() {
        Path dossier = dossierConfig();
        Config c = Config.charger(dossier.resolve(Config.FICHIER));
        Journal.debug(c.debug);
        config = c;
    }

    /** The settings in force, null before the start-up. */
    public static Config config() {
        return config;
    }

    static Path dossierConfig() {
        try {
            return FMLPaths.CONFIGDIR.get();
        } catch (RuntimeException e) {
            return Paths.get("config");
        }
    }
}
