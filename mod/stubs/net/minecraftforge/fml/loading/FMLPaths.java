package net.minecraftforge.fml.loading;

import java.nio.file.Path;

public enum FMLPaths {
    GAMEDIR,
    MODSDIR,
    CONFIGDIR,
    FMLCONFIG;

    public Path get() {
        throw new UnsupportedOperationException("stand-in of the game");
    }
}
