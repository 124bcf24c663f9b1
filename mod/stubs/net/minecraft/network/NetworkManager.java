package net.minecraft.network;

public class NetworkManager {
    private NetworkManager() {
    }
}
