package fr.ardenvel.hatcherydenbridge;

import fr.ardenvel.hatcherydenbridge.client.Client;
import net.minecraftforge.api.distmarker.Dist;
import net.minecraftforge.fml.ExtensionPoint;
import net.minecraftforge.fml.ModLoadingContext;
import net.minecraftforge.fml.common.Mod;
import net.minecraftforge.fml.loading.FMLEnvironment;
import org.apache.commons.lang3.tuple.Pair;

/** Built once by Forge on the mod-loading thread, on a client as on a dedicated server. */
@Mod(HatcherydenBridge.MODID)
public final class HatcherydenBridge {
    public static final String MODID = "hatcherydenbridge";
    public static final String VERSION = "1.0.0";
    /** Display name, logger name and worker thread name alike. */
    public static final String NOM = "HatcheryDen Bridge";

    // The text Forge shows for a mod that a server need not have.
    static final String SANS_VERSION = "OHNOES" + repeter("\uD83D\uDE31", 17);

    public HatcherydenBridge() {
        // Present or absent on a server, the mod never counts as a mismatch.
        ModLoadingContext.get().registerExtensionPoint(ExtensionPoint.DISPLAYTEST,
            () -> Pair.of(() -> SANS_VERSION, (version, duServeur) -> true));
        if (FMLEnvironment.dist == Dist.CLIENT) {
            Client.demarrer();
        }
    }

    private static String repeter(String s, int fois) {
        StringBuilder sb = new StringBuilder();
        for (int i = 0; i < fois; i++) {
            sb.append(s);
        }
        return sb.toString();
    }
}
