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

    // Only a program no other user could have put or changed there starts: the file and every folder
    // above it are the player's or root's, and no other may write them, a sticky folder (as /tmp) apart.
    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        "le mien en 0755|755|-|-|700|-|-|-|oui",
        "le mien, que mon groupe peut modifier|775|-|-|775|-|-|-|oui",
        "le mien, qu'un autre groupe peut modifier|775|-|65534|755|-|-|-|non",
        "le mien, d'un autre groupe qui ne peut que le lancer|755|-|65534|755|-|-|-|oui",
        "le mien, que tous peuvent modifier|757|-|-|700|-|-|-|non",
        "dans un dossier où tous écrivent|755|-|-|777|-|-|-|non",
        "dans un dossier où un autre groupe écrit|755|-|-|775|-|65534|-|non",
        "dans un dossier collant où tous écrivent|755|-|-|1777|-|-|-|oui",
        "celui d'un autre|755|65534|-|755|-|-|-|non",
        "le mien, dans le dossier d'un autre|755|-|-|755|65534|-|-|non",
        "celui de root, le joueur n'étant pas root|755|0|-|755|0|-|12345|oui",
        "que tous peuvent modifier, sans propriétaires Unix|777|-|-|777|-|-|sans|oui",
    })
    void seulUnProgrammeQueNulAutreNeChangeDemarre(String cas, String mode, String proprietaire, String groupe,
        String modeDossier, String proprietaireDossier, String groupeDossier, String moi, String attendu)
        throws IOException {
        Path exe = fichier("programme/hatcheryden");
        Files.setAttribute(exe, "unix:mode", Integer.parseInt(mode, 8));
        Files.setAttribute(exe.getParent(), "unix:mode", Integer.parseInt(modeDossier, 8));
        DecouverteTest.donner(exe, proprietaire);
        DecouverteTest.grouper(exe, groupe);
        DecouverteTest.donner(exe.getParent(), proprietaireDossier);
        DecouverteTest.grouper(exe.getParent(), groupeDossier);
        Lanceur l = new Lanceur("Linux", SANS_ENV, DecouverteTest.joueur(moi));
        assertEquals(attendu, l.acceptable(exe) ? "oui" : "non");
        assertEquals(attendu, l.chercher(new Decouverte(1, 8790, "j", exe.toString())) != null ? "oui" : "non");
    }

    // A link is followed: what is judged is its target and the target's folders, and what starts is that
    // very file, so a link lying in a folder anyone writes cannot be swapped between the two.
    @Test
    void unLienDemarreSaCibleQuandElleEstSure() throws Exception {
        Path trace = dossier.resolve("trace.txt");
        Path cible = dossier.resolve("programme/hatcheryden-0.47.0");
        Files.createDirectories(cible.getParent());
        Files.write(cible, ("#!/bin/sh\npwd > '" + trace + "'\n").getBytes(StandardCharsets.UTF_8));
        Files.setAttribute(cible, "unix:mode", 0755);
        Path partage = Files.createDirectories(dossier.resolve("partage"));
        Files.setAttribute(partage, "unix:mode", 0777);
        Path lien = Files.createSymbolicLink(partage.resolve("hatcheryden"), cible);
        Lanceur l = new Lanceur("Linux", SANS_ENV);
        l.lancer(lien);
        for (int i = 0; i < 100 && !(Files.exists(trace) && Files.readAllLines(trace).size() == 1); i++) {
            Thread.sleep(50);
        }
        assertEquals(cible.getParent().toRealPath().toString(), Files.readAllLines(trace).get(0));

        Path partagee = Files.createDirectories(dossier.resolve("partage/programme"));
        Files.setAttribute(partagee, "unix:mode", 0777);
        Path exposee = Files.write(partagee.resolve("hatcheryden"), new byte[0]);
        Path versExposee = Files.createSymbolicLink(dossier.resolve("hatcheryden"), exposee);
        assertEquals(false, l.acceptable(versExposee), "its target lies in a folder anyone writes");
    }

    @Test
    void unProgrammeDUnAutreNeDemarreJamais() throws IOException {
        Path exe = fichier("programme/hatcheryden");
        DecouverteTest.donner(exe, "65534");
        IOException e = assertThrows(IOException.class, () -> new Lanceur("Linux", SANS_ENV).lancer(exe));
        assertEquals("exécutable refusé : le programme " + exe.toRealPath()
            + " appartient à un autre utilisateur", e.getMessage());
    }

    @Test
    void unExecutableRefuseNeDemarreJamais() throws IOException {
        Path autre = fichier("bash");
        IOException e = assertThrows(IOException.class, () -> new Lanceur("Linux", SANS_ENV).lancer(autre));
        assertEquals("exécutable refusé : " + autre, e.getMessage());
    }
}
