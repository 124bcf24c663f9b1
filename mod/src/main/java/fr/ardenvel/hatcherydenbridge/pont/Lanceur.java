package fr.ardenvel.hatcherydenbridge.pont;

import fr.ardenvel.hatcherydenbridge.recherche.Texte;
import java.io.File;
import java.io.IOException;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.function.Function;

/**
 * Finds and starts the program when it is not running. Outside Windows the only executable ever started
 * is the one named by the discovery file, and only when it passes {@link #acceptable}.
 */
public class Lanceur {
    private final boolean windows;
    private final Function<String, String> environnement;
    private final Appartenance appartenance;

    public Lanceur() {
        this(System.getProperty("os.name", ""), System::getenv);
    }

    public Lanceur(String systeme, Function<String, String> environnement) {
        this(systeme, environnement, Appartenance.PROCESSUS);
    }

    Lanceur(String systeme, Function<String, String> environnement, Appartenance appartenance) {
        this.windows = systeme.toLowerCase(Locale.ROOT).contains("win");
        this.environnement = environnement;
        this.appartenance = appartenance;
    }

    /** The program's executable, or null. */
    public Path chercher(Decouverte d) {
        if (d != null && !d.exe.isEmpty()) {
            try {
                Path exe = Paths.get(d.exe);
                if (acceptable(exe)) {
                    return exe;
                }
            } catch (InvalidPathException e) {
                // Not a path of this system: looked for elsewhere.
            }
        }
        if (!windows) {
            return null;
        }
        String local = environnement.apply("LOCALAPPDATA");
        if (local == null || local.isEmpty()) {
            return null;
        }
        List<Path> dossiers = new ArrayList<>();
        Path base = Paths.get(local);
        dossiers.addAll(dossiersDuProgramme(base));
        dossiers.addAll(dossiersDuProgramme(base.resolve("Programs")));
        for (Path dossier : dossiers) {
            try (DirectoryStream<Path> entrees = Files.newDirectoryStream(dossier)) {
                for (Path p : entrees) {
                    if (acceptable(p)) {
                        return p;
                    }
                }
            } catch (IOException | RuntimeException e) {
                // A folder that cannot be listed is skipped.
            }
        }
        return null;
    }

    private static List<Path> dossiersDuProgramme(Path parent) {
        List<Path> trouves = new ArrayList<>();
        try (DirectoryStream<Path> entrees = Files.newDirectoryStream(parent)) {
            for (Path p : entrees) {
                if (Files.isDirectory(p) && Texte.compact(p.getFileName().toString()).equals("hatcheryden")) {
                    trouves.add(p);
                }
            }
        } catch (IOException | RuntimeException e) {
            // Skipped.
        }
        return trouves;
    }

    /**
     * An absolute path to an existing file whose name says HatcheryDen and not its uninstaller, that no
     * other user could have put or changed there.
     */
    public boolean acceptable(Path exe) {
        return refus(exe, reel(exe)) == null;
    }

    // Why the file is not to be started, or null; `reel` is where it leads.
    private String refus(Path exe, Path reel) {
        if (exe == null || !exe.isAbsolute() || !Files.isRegularFile(exe) || exe.getFileName() == null) {
            return "exécutable refusé : " + exe;
        }
        String nom = exe.getFileName().toString();
        String compact = Texte.compact(nom);
        if (!compact.contains("hatcheryden") || compact.contains("uninstall")
            || (windows && !nom.toLowerCase(Locale.ROOT).endsWith(".exe"))) {
            return "exécutable refusé : " + exe;
        }
        String etranger = appartenance.refusProgramme(reel);
        return etranger == null ? null : "exécutable refusé : " + etranger;
    }

    // What a link names: the file judged is the file started.
    private static Path reel(Path exe) {
        if (exe == null) {
            return null;
        }
        try {
            return exe.toRealPath();
        } catch (IOException | RuntimeException e) {
            return exe;
        }
    }

    /** Starts the program detached, in its own folder, with no arguments and no console. */
    public void lancer(Path exe) throws IOException {
        Path reel = reel(exe);
        String refus = refus(exe, reel);
        if (refus != null) {
            throw new IOException(refus);
        }
        File nul = new File(windows ? "NUL" : "/dev/null");
        new ProcessBuilder(reel.toString())
            .directory(reel.getParent().toFile())
            .redirectInput(ProcessBuilder.Redirect.from(nul))
            .redirectOutput(ProcessBuilder.Redirect.to(nul))
            .redirectError(ProcessBuilder.Redirect.to(nul))
            .start();
    }
}
