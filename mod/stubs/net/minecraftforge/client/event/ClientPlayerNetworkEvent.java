package net.minecraftforge.client.event;

import net.minecraft.client.entity.player.ClientPlayerEntity;
import net.minecraft.client.multiplayer.PlayerController;
import net.minecraft.network.NetworkManager;
import net.minecraftforge.eventbus.api.Event;

public class ClientPlayerNetworkEvent extends Event {
    private final PlayerController controller;
    private final ClientPlayerEntity player;
    private final NetworkManager networkManager;

    ClientPlayerNetworkEvent(PlayerController controller, ClientPlayerEntity player, NetworkManager networkManager) {
        this.controller = controller;
        this.player = player;
        this.networkManager = networkManager;
    }

    public PlayerController getController() {
        return controller;
    }

    public ClientPlayerEntity getPlayer() {
        return player;
    }

    public NetworkManager getNetworkManager() {
        return networkManager;
    }

    public static class LoggedInEvent extends ClientPlayerNetworkEvent {
        public LoggedInEvent(PlayerController controller, ClientPlayerEntity player, NetworkManager networkManager) {
            super(controller, player, networkManager);
        }
    }
}
