package fr.ardenvel.hatcherydenbridge;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.time.LocalDateTime;
import java.time.ZoneId;
import java.util.ArrayList;
import java.util.Enumeration;
import java.util.List;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;
import org.junit.jupiter.api.Test;

/** The jar as the build leaves it: what Forge reads from it, and nothing of the stand-ins. */
class ArchiveTest {
    private static ZipFile archive() throws IOException {
        return new ZipFile(System.getProperty("hatcheryden.jar"));
    }

    private static String texte(ZipFile z, String nom) throws IOException {
        try (InputStream in = z.getInputStream(z.getEntry(nom))) {
            return new String(lire(in), StandardCharsets.UTF_8);
        }
    }

    private static byte[] lire(InputStream in) throws IOException {
        ByteArrayOutputStream b = new ByteArrayOutputStream();
        byte[] t = new byte[8192];
        int n;
        while ((n = in.read(t)) > 0) {
            b.write(t, 0, n);
        }
        return b.toByteArray();
    }

    @Test
    void lArchiveNePorteQueLesClassesDuModEtSesTroisFichiers() throws IOException {
        try (ZipFile z = archive()) {
            List<String> autres = new ArrayList<>();
            int classes = 0;
            for (Enumeration<? extends ZipEntry> e = z.entries(); e.hasMoreElements();) {
                ZipEntry entree = e.nextElement();
                String nom = entree.getName();
                if (entree.isDirectory()) {
                    continue;
                }
                if (nom.startsWith("fr/ardenvel/hatcherydenbridge/") && nom.endsWith(".class")) {
                    classes++;
                    try (InputStream in = z.getInputStream(entree)) {
                        byte[] debut = new byte[8];
                        assertEquals(8, in.read(debut));
                        assertEquals(52, ((debut[6] & 0xff) << 8) | (debut[7] & 0xff), nom + " : Java 8 attendu");
                    }
                } else {
                    autres.add(nom);
                }
            }
            assertTrue(classes > 10);
            autres.sort(null);
            assertEquals("[META-INF/MANIFEST.MF, META-INF/mods.toml, pack.mcmeta]", autres.toString());
        }
    }

    // Same sources, same bytes: the core recognises installed copies by their digest.
    @Test
    void lOrdreEtLesDatesNeDependentQueDuContenu() throws IOException {
        // The zip's dates are local times, read back in the zone of this run.
        long date = LocalDateTime.of(1980, 2, 1, 0, 0).atZone(ZoneId.systemDefault()).toInstant().toEpochMilli();
        try (ZipFile z = archive()) {
            List<String> noms = new ArrayList<>();
            for (Enumeration<? extends ZipEntry> e = z.entries(); e.hasMoreElements();) {
                ZipEntry entree = e.nextElement();
                noms.add(entree.getName());
                assertEquals(date, entree.getTime(), entree.getName());
                assertEquals(null, entree.getExtra(), entree.getName());
            }
            assertEquals("[META-INF/, META-INF/MANIFEST.MF]", noms.subList(0, 2).toString());
            List<String> suite = new ArrayList<>(noms.subList(2, noms.size()));
            suite.sort(null);
            assertEquals(suite, noms.subList(2, noms.size()));
            assertTrue(noms.contains("fr/ardenvel/hatcherydenbridge/client/"));
        }
    }

    @Test
    void lesFichiersFixes() throws IOException {
        try (ZipFile z = archive()) {
            assertEquals("Manifest-Version: 1.0\nSpecification-Title: hatcherydenbridge\nSpecification-Vendor: Ardenvel\n"
                + "Specification-Version: 1\nImplementation-Title: HatcheryDen Bridge\nImplementation-Version: 1.0.0\n"
                + "Implementation-Vendor: Ardenvel\n\n", texte(z, "META-INF/MANIFEST.MF"));
            assertEquals("{\n  \"pack\": {\n    \"description\": \"HatcheryDen Bridge\",\n    \"pack_format\": 6\n  }\n}\n",
                texte(z, "pack.mcmeta"));
            String toml = texte(z, "META-INF/mods.toml");
            assertTrue(toml.startsWith("# HatcheryDen Bridge — le mod qui relie le chat de Minecraft à HatcheryDen.\n"
                + "# 100 % côté client : ni PixelmonWorld ni les autres joueurs n'en ont besoin.\n"
                + "modLoader=\"javafml\"\nloaderVersion=\"[36,)\"\n"), toml);
            for (String ligne : new String[] {"modId=\"hatcherydenbridge\"", "version=\"1.0.0\"",
                "displayName=\"HatcheryDen Bridge\"", "versionRange=\"[36.2,)\"", "versionRange=\"[1.16.5,1.17)\"",
                "/hd pokemon Dracaufeu · /hd zone Zone 1 rare Rare Épique type Feu · /hd aide\n"}) {
                assertTrue(toml.contains(ligne), ligne);
            }
        }
    }
}
