package fr.ardenvel.hatcherydenbridge.pont;

import java.io.IOException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;

/** A launcher that finds a fixed executable (or none) and records launches instead of starting anything. */
final class TestLanceur extends Lanceur {
    final List<Path> lances = new ArrayList<>();
    private final Path exe;
    private final boolean echoue;
    Runnable auLancement = () -> { };

    TestLanceur(String exe, boolean echoue) {
        super("Linux", k -> null);
        this.exe = exe == null ? null : Paths.get(exe);
        this.echoue = echoue;
    }

    @Override
    public Path chercher(Decouverte d) {
        return exe;
    }

    @Override
    public void lancer(Path p) throws IOException {
        if (echoue) {
            throw new IOException("refus");
        }
        lances.add(p);
        auLancement.run();
    }
}
