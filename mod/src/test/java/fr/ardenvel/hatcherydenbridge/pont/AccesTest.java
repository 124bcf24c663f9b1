package fr.ardenvel.hatcherydenbridge.pont;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import fr.ardenvel.hatcherydenbridge.Horloge;
import fr.ardenvel.hatcherydenbridge.TestHorloge;
import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.net.InetAddress;
import java.net.ServerSocket;
import java.net.Socket;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.atomic.AtomicReference;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class AccesTest {
    private static final long DEPART = 1_700_000_000_000L;

    private final TestHorloge horloge = new TestHorloge(DEPART);
    private final ClientPont client = new ClientPont(800, 4000);
    private final AtomicReference<Decouverte> fichier = new AtomicReference<>();
    private final AtomicInteger annonces = new AtomicInteger();
    private TestPont pont;

    @BeforeEach
    void demarrer() throws IOException {
        pont = new TestPont(TestPont.statut(true));
    }

    @AfterEach
    void arreter() throws IOException {
        pont.close();
    }

    private Acces acces(TestLanceur lanceur) {
        return new Acces(client, 45000, lanceur, horloge, fichier::get);
    }

    private static Decouverte morte() throws IOException {
        try (ServerSocket s = new ServerSocket(0)) {
            return new Decouverte(1, s.getLocalPort(), TestPont.JETON, "/opt/hatcheryden");
        }
    }

    @ParameterizedTest(name = "statut {0} {1} → {2}")
    @CsvSource(delimiter = '|', value = {
        "200|{\"app\":\"hatcheryden\",\"pret\":true,\"protocole\":1}|PRET",
        "200|{\"app\":\"hatcheryden\",\"pret\":false,\"protocole\":1}|PAS_PRET",
        "200|{\"protocole\":1}|PAS_PRET",
        "200|{\"pret\":true}|PROTOCOLE",
        "200|{\"pret\":true,\"protocole\":2}|PROTOCOLE",
        "200|{\"pret\":true,\"protocole\":{}}|ABSENT",
        "200|{\"pret\":[],\"protocole\":1}|ABSENT",
        "200|du texte|PROTOCOLE",
        "403|{\"app\":\"hatcheryden\",\"erreur\":\"jeton\"}|AUTRE_JETON",
        "403|{\"erreur\":\"interdit\"}|ABSENT",
        "503|{\"erreur\":\"occupe\"}|PAS_PRET",
        "503|{\"erreur\":\"demarrage\"}|ABSENT",
        "404|{\"erreur\":\"inconnu\"}|ABSENT",
    })
    void uneSondeLitLeStatut(int statut, String corps, Acces.Sonde attendue) {
        pont.repondre(r -> TestPont.json(statut, corps));
        assertEquals(attendue, acces(new TestLanceur(null, false)).sonder(pont.decouverte()));
        assertEquals("/minecraft/statut", pont.recues().get(0).chemin);
    }

    @Test
    void sansFichierNiReponseLaSondeDitAbsent() throws IOException {
        Acces a = acces(new TestLanceur(null, false));
        assertEquals(Acces.Sonde.ABSENT, a.sonder(null));
        assertEquals(Acces.Sonde.ABSENT, a.sonder(morte()));
    }

    @Test
    void pretRepondAussitotSansLancer() {
        fichier.set(pont.decouverte());
        TestLanceur lanceur = new TestLanceur("/opt/hatcheryden", false);
        Acces.Resultat r = acces(lanceur).assurer(annonces::incrementAndGet);
        assertTrue(r.pret());
        assertSame(fichier.get(), r.decouverte);
        assertEquals(0, lanceur.lances.size() + annonces.get());
        assertEquals(DEPART, horloge.maintenant());
    }

    @Test
    void unProgrammeQuiDemarreEstAttenduSansSecondeCopie() {
        fichier.set(pont.decouverte());
        long pretLe = DEPART + 10000;
        pont.repondre(r -> TestPont.json(200, "{\"pret\":" + (horloge.maintenant() >= pretLe) + ",\"protocole\":1}"));
        TestLanceur lanceur = new TestLanceur("/opt/hatcheryden", false);
        Acces.Resultat r = acces(lanceur).assurer(annonces::incrementAndGet);
        assertTrue(r.pret());
        assertTrue(horloge.maintenant() >= pretLe && horloge.maintenant() < pretLe + 350);
        assertEquals(0, lanceur.lances.size() + annonces.get());
    }

    @Test
    void unePageJamaisPreteFinitEnDelaiApres45Secondes() {
        fichier.set(pont.decouverte());
        pont.repondre(TestPont.statut(false));
        Acces.Resultat r = acces(new TestLanceur("/opt/hatcheryden", false)).assurer(null);
        assertEquals(Acces.Etat.DELAI, r.etat);
        assertTrue(horloge.maintenant() - DEPART >= 45000 && horloge.maintenant() - DEPART < 45350);
    }

    @Test
    void unPontOccupeNeLancePasDeSecondeCopie() {
        fichier.set(pont.decouverte());
        AtomicInteger sondes = new AtomicInteger();
        pont.repondre(r -> sondes.incrementAndGet() < 3 ? TestPont.json(503, "{\"erreur\":\"occupe\"}")
            : TestPont.statut(true).repondre(r));
        TestLanceur lanceur = new TestLanceur("/opt/hatcheryden", false);
        assertTrue(acces(lanceur).assurer(annonces::incrementAndGet).pret());
        assertEquals(0, lanceur.lances.size() + annonces.get());
    }

    @Test
    void unAutreJetonAttendCinqSecondesPuisAbandonneSansLancer() {
        fichier.set(new Decouverte(1, pont.port(), "ancien", ""));
        TestLanceur lanceur = new TestLanceur("/opt/hatcheryden", false);
        Acces.Resultat r = acces(lanceur).assurer(null);
        assertEquals(Acces.Etat.INJOIGNABLE, r.etat);
        assertTrue(horloge.maintenant() - DEPART >= 5000 && horloge.maintenant() - DEPART < 5350);
        assertEquals(0, lanceur.lances.size());
    }

    @Test
    void leFichierEstReluAChaqueSonde() {
        // A program restarted meanwhile writes a new file, with a new port and token.
        fichier.set(new Decouverte(1, pont.port(), "ancien", ""));
        pont.repondre(r -> {
            if (horloge.maintenant() - DEPART >= 1000) {
                fichier.set(pont.decouverte());
            }
            return TestPont.statut(true).repondre(r);
        });
        Acces.Resultat r = acces(new TestLanceur(null, false)).assurer(null);
        assertTrue(r.pret());
        assertEquals(TestPont.JETON, r.decouverte.jeton);
    }

    @Test
    void unProgrammeAbsentEstLanceEtSonNouveauFichierLu() throws IOException {
        fichier.set(morte());
        TestLanceur lanceur = new TestLanceur("/opt/hatcheryden", false);
        long pretLe = DEPART + 3000;
        pont.repondre(r -> TestPont.statut(horloge.maintenant() >= pretLe).repondre(r));
        // The started program writes its file after a second.
        Decouverte nouveau = pont.decouverte();
        Acces a = new Acces(client, 45000, lanceur, horloge,
            () -> lanceur.lances.isEmpty() || horloge.maintenant() < DEPART + 1000 ? fichier.get() : nouveau);
        Acces.Resultat r = a.assurer(annonces::incrementAndGet);
        assertTrue(r.pret());
        assertSame(nouveau, r.decouverte);
        assertEquals(1, lanceur.lances.size());
        assertEquals(1, annonces.get());
    }

    @Test
    void unProgrammeToujoursAbsentNEstRelanceQuApresUneMinute() throws IOException {
        fichier.set(morte());
        TestLanceur lanceur = new TestLanceur("/opt/hatcheryden", false);
        Acces a = acces(lanceur);
        assertEquals(Acces.Etat.DELAI, a.assurer(null).etat);
        assertEquals(1, lanceur.lances.size());
        // 45 s after the launch: wait again, start nothing.
        assertEquals(Acces.Etat.DELAI, a.assurer(null).etat);
        assertEquals(1, lanceur.lances.size());
        // 90 s after it: one more launch.
        a.assurer(null);
        assertEquals(2, lanceur.lances.size());
    }

    // Another user listening on the port of a program that crashed: a perfect status answer, which
    // must be neither believed nor sent the token; the real program is started instead.
    @Test
    void unAutreUtilisateurSurLePortDUnFichierPerimeNEstPasPrisPourLeProgramme() throws Exception {
        assumeTrue("root".equals(System.getProperty("user.name")) && Files.isExecutable(Paths.get("/usr/bin/setpriv")),
            "écouter en tant qu'un autre utilisateur demande root et setpriv");
        String corps = "{\"app\":\"hatcheryden\",\"pret\":true,\"protocole\":1}";
        // It answers every request as the program would, says what it received, and ends at "FIN".
        String script = "use IO::Socket::INET; $| = 1; $SIG{PIPE} = 'IGNORE';"
            + "my $s = IO::Socket::INET->new(LocalAddr => '127.0.0.1', LocalPort => 0, Listen => 8) or die;"
            + "print $s->sockport, qq(\\n);"
            + "while (my $c = $s->accept) { while (my $l = <$c>) { exit 0 if $l =~ /^FIN/; print qq(recu: $l);"
            + " last if $l =~ /^\\r?$/ }"
            + " print $c qq(HTTP/1.1 200 OK\\r\\nContent-Type: application/json\\r\\nContent-Length: "
            + corps.length() + "\\r\\nConnection: close\\r\\n\\r\\n" + corps.replace("\"", "\\\"") + ");"
            + " close $c }";
        Process autre = new ProcessBuilder("/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
            "perl", "-e", script).redirectErrorStream(true).start();
        try {
            BufferedReader sortie = new BufferedReader(new InputStreamReader(autre.getInputStream(), StandardCharsets.UTF_8));
            int port = Integer.parseInt(sortie.readLine().trim());
            fichier.set(new Decouverte(1, port, "jeton-mort", "/opt/hatcheryden"));
            TestLanceur lanceur = new TestLanceur("/opt/hatcheryden", false);
            // The real program, once started, writes its own file.
            lanceur.auLancement = () -> fichier.set(pont.decouverte());
            Acces.Resultat r = acces(lanceur).assurer(annonces::incrementAndGet);
            assertTrue(r.pret());
            assertEquals(1, lanceur.lances.size());
            assertEquals(pont.port(), r.decouverte.port);
            assertEquals(Acces.Sonde.ABSENT, acces(lanceur).sonder(new Decouverte(1, port, "jeton-mort", "")));
            try (Socket fin = new Socket(InetAddress.getByAddress(new byte[] {127, 0, 0, 1}), port)) {
                fin.getOutputStream().write("FIN\n".getBytes(StandardCharsets.US_ASCII));
            }
            StringBuilder recu = new StringBuilder();
            for (String l = sortie.readLine(); l != null; l = sortie.readLine()) {
                recu.append(l).append('\n');
            }
            assertTrue(autre.waitFor(10, TimeUnit.SECONDS));
            assertEquals("", recu.toString(), "the other user's listener was sent a request");
        } finally {
            autre.destroyForcibly();
        }
    }

    // What a program leaves at a clean exit: no bridge to ask, only where to start it again. That
    // program is started, and nothing is sent anywhere before its new file names a bridge.
    @Test
    void apresUneFinPropreLExecutableDuFichierEstLanceSansRienEnvoyer(@TempDir Path dossier) throws IOException {
        Path exe = Files.write(dossier.resolve("hatcheryden"), new byte[0]);
        Path f = dossier.resolve(Decouverte.FICHIER);
        Files.write(f, ("{\n  \"exe\": \"" + exe + "\",\n  \"protocole\": 1,\n  \"version\": \"0.47.0\"\n}")
            .getBytes(StandardCharsets.UTF_8));
        List<Path> lances = new ArrayList<>();
        List<Integer> recuesAvant = new ArrayList<>();
        Lanceur lanceur = new Lanceur("Linux", k -> null) {
            @Override
            public void lancer(Path p) throws IOException {
                lances.add(p);
                recuesAvant.add(pont.recues().size());
                Files.write(f, ("{\"exe\":\"" + exe + "\",\"jeton\":\"" + TestPont.JETON + "\",\"pid\":7,\"port\":"
                    + pont.port() + ",\"protocole\":1}").getBytes(StandardCharsets.UTF_8));
            }
        };
        Acces a = new Acces(client, 45000, lanceur, horloge, () -> Decouverte.lire(f));
        assertEquals(Acces.Etat.INJOIGNABLE, a.sansLancer().etat);
        assertEquals(0, pont.recues().size());
        Acces.Resultat r = a.assurer(annonces::incrementAndGet);
        assertTrue(r.pret());
        assertEquals(Arrays.asList(exe), lances);
        assertEquals(Arrays.asList(0), recuesAvant);
        assertEquals(1, annonces.get());
        assertEquals(pont.port(), r.decouverte.port);
        // Nothing to send to: a request fails before any connection.
        Decouverte arrete = new Decouverte(1, 0, "", exe.toString());
        assertThrows(IOException.class, () -> client.get(arrete, "/minecraft/statut", 0));
    }

    @ParameterizedTest(name = "exécutable {0}, lancement en échec {1}")
    @CsvSource({",false", "/opt/hatcheryden,true"})
    void sansExecutableOuSansLancementCestIntrouvableSansAttendre(String exe, boolean echoue) throws IOException {
        fichier.set(morte());
        Acces.Resultat r = acces(new TestLanceur(exe, echoue)).assurer(annonces::incrementAndGet);
        assertEquals(Acces.Etat.INTROUVABLE, r.etat);
        assertEquals(DEPART, horloge.maintenant());
        assertEquals(exe == null ? 0 : 1, annonces.get());
    }

    @Test
    void unAutreProtocoleRepondAussitot() {
        fichier.set(pont.decouverte());
        pont.repondre(r -> TestPont.json(200, "{\"pret\":true,\"protocole\":2}"));
        TestLanceur lanceur = new TestLanceur("/opt/hatcheryden", false);
        assertEquals(Acces.Etat.PROTOCOLE, acces(lanceur).assurer(null).etat);
        assertEquals(Acces.Etat.PROTOCOLE, acces(lanceur).sansLancer().etat);
        assertEquals(0, lanceur.lances.size());
    }

    @Test
    void sansLancerNeFaitQuUneSonde() throws IOException {
        TestLanceur lanceur = new TestLanceur("/opt/hatcheryden", false);
        fichier.set(pont.decouverte());
        assertEquals(Acces.Etat.PRET, acces(lanceur).sansLancer().etat);
        pont.repondre(TestPont.statut(false));
        assertEquals(Acces.Etat.INJOIGNABLE, acces(lanceur).sansLancer().etat);
        fichier.set(morte());
        assertEquals(Acces.Etat.INJOIGNABLE, acces(lanceur).sansLancer().etat);
        assertEquals(0, lanceur.lances.size());
        assertEquals(DEPART, horloge.maintenant());
    }

    @Test
    void uneInterruptionFinitLAttenteEtResteVisible() {
        fichier.set(pont.decouverte());
        pont.repondre(TestPont.statut(false));
        Horloge interrompue = new Horloge() {
            @Override
            public long maintenant() {
                return DEPART;
            }

            @Override
            public void dormir(long ms) throws InterruptedException {
                throw new InterruptedException();
            }
        };
        try {
            Acces.Resultat r = new Acces(client, 45000, new TestLanceur(null, false), interrompue, fichier::get)
                .assurer(null);
            assertEquals(Acces.Etat.DELAI, r.etat);
            assertTrue(Thread.currentThread().isInterrupted());
        } finally {
            Thread.interrupted();
        }
    }
}
