package net.minecraft.client;

import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.Executor;
import net.minecraft.client.gui.IngameGui;
import net.minecraft.client.gui.screen.Screen;
import net.minecraft.client.network.play.ClientPlayNetHandler;

// Test-time stand-in of the game instance: the members the mod reflects on, under their SRG names, and a
// game thread that is a queue the test runs.
public class Minecraft implements Executor {
    private static volatile Minecraft instance;

    private final IngameGui field_71456_v = new IngameGui();
    private volatile Screen field_71462_r;
    private volatile ClientPlayNetHandler connexion;
    private final ConcurrentLinkedQueue<Runnable> taches = new ConcurrentLinkedQueue<>();

    private static Minecraft func_71410_x() {
        return instance;
    }

    private ClientPlayNetHandler func_147114_u() {
        return connexion;
    }

    @Override
    public void execute(Runnable tache) {
        taches.add(tache);
    }

    /** A fresh game, the one the mod finds from now on. */
    public static Minecraft nouveau() {
        instance = new Minecraft();
        return instance;
    }

    public IngameGui affichage() {
        return field_71456_v;
    }

    public void ecran(Screen ecran) {
        field_71462_r = ecran;
    }

    public void connexion(ClientPlayNetHandler c) {
        connexion = c;
    }

    /** Runs what was posted to the game thread, in order; answers how many tasks ran. */
    public int executerTaches() {
        int n = 0;
        Runnable t;
        while ((t = taches.poll()) != null) {
            t.run();
            n++;
        }
        return n;
    }
}
