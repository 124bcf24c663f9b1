package net.minecraftforge.fml.loading;

import net.minecraftforge.api.distmarker.Dist;

public class FMLEnvironment {
    // Test-time version: final in the game, settable here so that a test can play a dedicated server.
    public static Dist dist = Dist.CLIENT;

    private FMLEnvironment() {
    }
}
