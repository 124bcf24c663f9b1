package fr.ardenvel.hatcherydenbridge;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import fr.ardenvel.hatcherydenbridge.client.Client;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.function.BiPredicate;
import java.util.function.Supplier;
import net.minecraftforge.api.distmarker.Dist;
import net.minecraftforge.fml.ExtensionPoint;
import net.minecraftforge.fml.ModLoadingContext;
import net.minecraftforge.fml.common.Mod;
import net.minecraftforge.fml.loading.FMLEnvironment;
import net.minecraftforge.fml.loading.FMLPaths;
import org.apache.commons.lang3.tuple.Pair;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class HatcherydenBridgeTest {
    @TempDir
    Path jeu;

    @AfterEach
    void remettre() {
        FMLEnvironment.dist = Dist.CLIENT;
        Journal.debug(false);
    }

    @Test
    void leModNeCompteJamaisCommeUnDesaccordAvecLeServeur() {
        FMLPaths.racine(jeu);
        new HatcherydenBridge();
        Pair<Supplier<String>, BiPredicate<String, Boolean>> test =
            ModLoadingContext.get().extensionPoint(ExtensionPoint.DISPLAYTEST).get();
        String texte = test.getLeft().get();
        assertTrue(texte.startsWith("OHNOES"));
        assertEquals(17, texte.substring(6).codePointCount(0, texte.length() - 6));
        assertTrue(texte.substring(6).codePoints().allMatch(c -> c == 0x1F631));
        assertTrue(test.getRight().test("1.0.0", true));
        assertTrue(test.getRight().test(null, false));
        assertEquals("hatcherydenbridge", HatcherydenBridge.class.getAnnotation(Mod.class).value());
    }

    @Test
    void surLeClientLesReglagesSontLusDansLeDossierDeConfiguration() throws IOException {
        FMLPaths.racine(jeu);
        Files.createDirectories(jeu.resolve("config"));
        Files.write(jeu.resolve("config/hatcherydenbridge.properties"), "debug=true\n".getBytes(StandardCharsets.UTF_8));
        new HatcherydenBridge();
        assertTrue(Journal.enDetail());
        assertTrue(Client.config().debug);
    }

    @Test
    void surUnServeurDedieLeModResteInerte() {
        FMLPaths.racine(jeu);
        FMLEnvironment.dist = Dist.DEDICATED_SERVER;
        new HatcherydenBridge();
        assertFalse(Files.exists(jeu.resolve("config")));
    }
}
