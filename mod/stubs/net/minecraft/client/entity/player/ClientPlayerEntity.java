package net.minecraft.client.entity.player;

public class ClientPlayerEntity {
    private ClientPlayerEntity() {
    }
}
