package net.minecraftforge.fml.loading;

import net.minecraftforge.api.distmarker.Dist;

public class FMLEnvironment {
    // Final in the game; settable here so that a test can play a dedicated server.
    public static Dist dist = Dist.CLIENT;

    private FMLEnvironment() {
    }
}
