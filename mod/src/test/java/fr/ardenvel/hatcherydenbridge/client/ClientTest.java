package fr.ardenvel.hatcherydenbridge.client;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.nio.file.Path;
import java.nio.file.Paths;
import net.minecraftforge.fml.loading.FMLPaths;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class ClientTest {
    @TempDir
    Path jeu;

    @Test
    void leDossierDeConfigurationVientDeForgeOuEstRelatif() {
        FMLPaths.racine(jeu);
        assertEquals(jeu.resolve("config"), Client.dossierConfig());
        FMLPaths.echouer(new IllegalStateException("pas de Forge"));
        try {
            assertEquals(Paths.get("config"), Client.dossierConfig());
        } finally {
            FMLPaths.racine(jeu);
        }
    }
}
