package net.minecraft.client.multiplayer;

public class PlayerController {
    private PlayerController() {
    }
}
