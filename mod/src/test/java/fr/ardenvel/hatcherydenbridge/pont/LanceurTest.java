package fr.ardenvel.hatcherydenbridge.pont;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Collections;
import java.util.HashMap;
import java.util.Map;
import java.util.function.Function;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class LanceurTest {
    private static final Function<String, String> SANS_ENV = k -> null;

    @TempDir
    Path dossier;

    private Path fichier(String nom) throws IOException {
        Path p = dossier.resolve(nom);
        Files.createDirectories(p.getParent());
        Files.write(p, new byte[0]);
        return p;
    }

    @ParameterizedTest(name = "{0} sous {1} → {2}")
    @CsvSource({
        "hatcheryden,Linux,true",
        "HatcheryDen,Linux,true",
        "hatchery-den.AppImage,Linux,true",
        "hatcheryden-uninstall,Linux,false",
        "HatcheryDen-Uninstall.exe,Windows 10,false",
        "HatcheryDen.exe,Windows 10,true",
        "HatcheryDen,Windows 10,false",
        "curioledger,Linux,false",
        "bash,Linux,false",
    })
    void leNomDuFichierDecide(String nom, String systeme, boolean attendu) throws IOException {
        assertEquals(attendu, new Lanceur(systeme, SANS_ENV).acceptable(fichier(nom)));
    }

    @Test
    void unCheminRelatifOuUnDossierNeSontPasAcceptables() throws IOException {
        Lanceur l = new Lanceur("Linux", SANS_ENV);
        Files.createDirectories(dossier.resolve("hatcheryden-dossier"));
        assertEquals(false, l.acceptable(Paths.get("hatcheryden")));
        assertEquals(false, l.acceptable(dossier.resolve("hatcheryden-dossier")));
        assertEquals(false, l.acceptable(dossier.resolve("hatcheryden-absent")));
    }

    @Test
    void horsWindowsSeulLeFichierDeDecouverteNommeLExecutable() throws IOException {
        Path exe = fichier("bin/hatcheryden");
        fichier("local/Programs/HatcheryDen/hatcheryden");
        Map<String, String> env = Collections.singletonMap("LOCALAPPDATA", dossier.resolve("local").toString());
        Lanceur l = new Lanceur("Linux", env::get);
        assertEquals(exe, l.chercher(new Decouverte(1, 8790, "j", exe.toString())));
        assertNull(l.chercher(new Decouverte(1, 8790, "j", "")));
        assertNull(l.chercher(null));
        assertNull(l.chercher(new Decouverte(1, 8790, "j", dossier.resolve("bin/bash").toString())));
    }

    @Test
    void sousWindowsLeDossierDuProgrammeEstCherche() throws IOException {
        Path exe = fichier("local/Programs/HatcheryDen/HatcheryDen.exe");
        fichier("local/Programs/HatcheryDen/HatcheryDen-uninstall.exe");
        fichier("local/Programs/HatcheryDen/Update.exe");
        fichier("local/Autre/HatcheryDen.exe");
        Map<String, String> env = new HashMap<>();
        env.put("LOCALAPPDATA", dossier.resolve("local").toString());
        Lanceur l = new Lanceur("Windows 11", env::get);
        assertEquals(exe, l.chercher(null));
        assertEquals(exe, l.chercher(new Decouverte(1, 8790, "j", "C:\\ailleurs\\HatcheryDen.exe")));
        env.put("LOCALAPPDATA", "");
        assertNull(l.chercher(null));
    }

    @Test
    void lancerDemarreLExecutableDansSonDossierSansAttendre() throws Exception {
        Path trace = dossier.resolve("trace.txt");
        Path exe = dossier.resolve("programme/hatcheryden");
        Files.createDirectories(exe.getParent());
        Files.write(exe, ("#!/bin/sh\npwd > '" + trace + "'\necho \"$#\" >> '" + trace + "'\n")
            .getBytes(StandardCharsets.UTF_8));
        assertTrue(exe.toFile().setExecutable(true));
        new Lanceur("Linux", SANS_ENV).lancer(exe);
        for (int i = 0; i < 100 && !(Files.exists(trace) && Files.readAllLines(trace).size() == 2); i++) {
            Thread.sleep(50);
        }
        assertEquals(exe.getParent().toRealPath().toString(), Files.readAllLines(trace).get(0));
        assertEquals("0", Files.readAllLines(trace).get(1));
    }

    @Test
    void unExecutableRefuseNeDemarreJamais() throws IOException {
        Path autre = fichier("bash");
        IOException e = assertThrows(IOException.class, () -> new Lanceur("Linux", SANS_ENV).lancer(autre));
        assertEquals("exécutable refusé : " + autre, e.getMessage());
    }
}
