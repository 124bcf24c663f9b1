package fr.ardenvel.hatcherydenbridge.donnees;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import fr.ardenvel.hatcherydenbridge.TestHorloge;
import fr.ardenvel.hatcherydenbridge.pont.ClientPont;
import fr.ardenvel.hatcherydenbridge.pont.TestPont;
import java.io.IOException;
import java.net.SocketTimeoutException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.FileTime;
import java.util.concurrent.atomic.AtomicInteger;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class CacheTest {
    private static final long DEPART = 1_700_000_000_000L;

    @TempDir
    Path dossier;

    private final TestHorloge horloge = new TestHorloge(DEPART);
    private TestPont pont;
    private Path disque;

    @BeforeEach
    void demarrer() throws IOException {
        pont = new TestPont(r -> TestPont.json(200, TestCatalogue.texte(true)));
        disque = dossier.resolve("config/hatcherydenbridge-catalogue.json");
    }

    @AfterEach
    void arreter() throws IOException {
        pont.close();
    }

    private Cache cache(int delaiLecture) {
        return new Cache(new ClientPont(800, delaiLecture), 10 * 60000L, disque, horloge);
    }

    @Test
    void unCatalogueRecuEstFraisDixMinutesEtGardeSurLeDisque() throws IOException {
        Cache c = cache(4000);
        AtomicInteger rappels = new AtomicInteger();
        c.surNouveau(rappels::incrementAndGet);
        assertNull(c.actuel());
        assertFalse(c.frais());
        Catalogue premier = c.obtenir(pont.decouverte(), false);
        assertSame(premier, c.actuel());
        assertEquals(7, premier.pokemon.size());
        assertTrue(c.frais());
        assertEquals(1, rappels.get());
        assertEquals("/minecraft/catalogue", pont.recues().get(0).chemin);

        horloge.avancer(10 * 60000L - 1);
        assertSame(premier, c.obtenir(pont.decouverte(), false));
        assertEquals(1, pont.recues().size());
        assertSame(premier, c.actuel());
        assertTrue(c.obtenir(pont.decouverte(), true) != premier);
        horloge.avancer(10 * 60000L);
        assertFalse(c.frais());
        c.obtenir(pont.decouverte(), false);
        assertEquals(3, pont.recues().size());
        assertEquals(3, rappels.get());

        // Only the members the catalogue is read from, compact, in their order.
        String copie = new String(Files.readAllBytes(disque), StandardCharsets.UTF_8);
        assertTrue(copie.startsWith("{\"connecte\":true,\"pixelmonworld\":true,\"pokemon\":[[\"Dracaufeu\""), copie);
        assertFalse(copie.contains("\"ok\"") || copie.contains("etatPixelmonworld") || copie.contains("\n"));
        assertTrue(copie.indexOf("\"zones\"") < copie.indexOf("\"raretes\"")
            && copie.indexOf("\"types\"") < copie.indexOf("\"generations\""));
        assertFalse(Files.exists(dossier.resolve("config/hatcherydenbridge-catalogue.json.tmp")));
    }

    @Test
    void unRefusLaisseLeCatalogueEtLaCopieIntacts() throws IOException {
        Cache c = cache(4000);
        Catalogue premier = c.obtenir(pont.decouverte(), false);
        byte[] copie = Files.readAllBytes(disque);
        pont.repondre(r -> TestPont.json(503, "{\"erreur\":\"demarrage\"}"));
        IOException e = assertThrows(IOException.class, () -> c.obtenir(pont.decouverte(), true));
        assertEquals("catalogue : HTTP 503 demarrage", e.getMessage());
        assertSame(premier, c.actuel());
        assertTrue(java.util.Arrays.equals(copie, Files.readAllBytes(disque)));
    }

    @Test
    void uneReponseSansCatalogueEstUnEchecQuiGardeLaDerniereBonneCopie() throws IOException {
        Cache c = cache(4000);
        Catalogue premier = c.obtenir(pont.decouverte(), false);
        byte[] copie = Files.readAllBytes(disque);
        horloge.avancer(10 * 60000L);
        for (String corps : new String[] {
            "{\"ok\":false,\"erreur\":\"boum\"}",
            "{\"ok\":false,\"connecte\":true,\"pokemon\":[]}",
            "{\"ok\":true,\"connecte\":true}",
            "{\"ok\":true,\"pokemon\":{}}",
            "pas du json"}) {
            pont.repondre(r -> TestPont.json(200, corps));
            assertThrows(IOException.class, () -> c.obtenir(pont.decouverte(), false), corps);
            assertSame(premier, c.actuel(), corps);
            assertFalse(c.frais(), corps);
            assertTrue(java.util.Arrays.equals(copie, Files.readAllBytes(disque)), corps);
        }
    }

    @Test
    void laLectureAttendAuMoinsTrenteSecondes() throws IOException {
        // A 200 ms setting does not cut short a page that takes a second to list its names.
        pont.repondre(r -> TestPont.json(200, TestCatalogue.texte(false)).apres(1000));
        assertEquals("refuse", cache(200).obtenir(pont.decouverte(), false).etatPixelmonworld);
        assertThrows(SocketTimeoutException.class,
            () -> new ClientPont(800, 200).get(pont.decouverte(), "/minecraft/catalogue", 0));
    }

    @Test
    void uneCopieRecenteSertDesLeDemarrageMaisResteAPerimer() throws IOException {
        Cache c = cache(4000);
        c.obtenir(pont.decouverte(), false);
        Cache apres = cache(4000);
        apres.chargerDisque();
        assertEquals(7, apres.actuel().pokemon.size());
        assertEquals("ok", apres.actuel().etatPixelmonworld);
        assertFalse(apres.frais());
        apres.obtenir(pont.decouverte(), false);
        assertEquals(2, pont.recues().size());
    }

    @Test
    void uneCopieDeHuitJoursEstIgnoreeEtGardee() throws IOException {
        cache(4000).obtenir(pont.decouverte(), false);
        Files.setLastModifiedTime(disque, FileTime.fromMillis(DEPART - 8L * 24 * 3600 * 1000));
        Cache apres = cache(4000);
        apres.chargerDisque();
        assertNull(apres.actuel());
        assertTrue(Files.exists(disque));
        Files.setLastModifiedTime(disque, FileTime.fromMillis(DEPART - 6L * 24 * 3600 * 1000));
        apres.chargerDisque();
        assertEquals(7, apres.actuel().pokemon.size());
    }

    @Test
    void uneCopieRelueRetrouveSonEtatParLesDeuxBooleens() throws IOException {
        pont.repondre(r -> TestPont.json(200, "{\"ok\":true,\"connecte\":true,\"pixelmonworld\":false,"
            + "\"etatPixelmonworld\":\"hors-ligne\",\"pokemon\":[]}"));
        assertEquals("hors-ligne", cache(4000).obtenir(pont.decouverte(), false).etatPixelmonworld);
        Cache apres = cache(4000);
        apres.chargerDisque();
        assertEquals("refuse", apres.actuel().etatPixelmonworld);
    }

    @Test
    void uneCopieIlisibleEstIgnoree() throws IOException {
        Files.createDirectories(disque.getParent());
        for (String contenu : new String[] {"", "pas du json", "[1]", "{\"pokemon\":[[\"Mew\",\"mew\",\"oui\"]]}"}) {
            Files.write(disque, contenu.getBytes(StandardCharsets.UTF_8));
            Cache c = cache(4000);
            c.chargerDisque();
            assertNull(c.actuel(), contenu);
        }
        new Cache(new ClientPont(800, 4000), 60000, null, horloge).chargerDisque();
    }

    @Test
    void unDisqueImpossibleNEmpechePasLeCatalogue() throws IOException {
        Files.write(dossier.resolve("bloque"), new byte[0]);
        Cache c = new Cache(new ClientPont(800, 4000), 60000, dossier.resolve("bloque/catalogue.json"), horloge);
        assertEquals(7, c.obtenir(pont.decouverte(), false).pokemon.size());
    }
}
