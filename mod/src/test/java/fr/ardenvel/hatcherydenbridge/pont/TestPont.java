package fr.ardenvel.hatcherydenbridge.pont;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.ServerSocket;
import java.net.Socket;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;

/**
 * A fake of the program's bridge on 127.0.0.1: it records every request and answers what the test's
 * responder says, one connection at a time, then closes it.
 */
public final class TestPont implements AutoCloseable {
    public static final String JETON = "jeton-de-test-0123456789abcdefgh";

    public static final class Requete {
        public final String methode;
        public final String chemin;
        /** Header names in lower case. */
        public final Map<String, String> entetes;
        public final byte[] corps;

        Requete(String methode, String chemin, Map<String, String> entetes, byte[] corps) {
            this.methode = methode;
            this.chemin = chemin;
            this.entetes = entetes;
            this.corps = corps;
        }

        public String corpsTexte() {
            return new String(corps, StandardCharsets.UTF_8);
        }
    }

    public static final class Reponse {
        final int statut;
        final byte[] corps;
        final long pauseMs;
        /** When set, the answer's very bytes, head included, each piece written and flushed on its own. */
        final byte[][] brute;

        public Reponse(int statut, byte[] corps, long pauseMs) {
            this(statut, corps, pauseMs, null);
        }

        private Reponse(int statut, byte[] corps, long pauseMs, byte[][] brute) {
            this.statut = statut;
            this.corps = corps;
            this.pauseMs = pauseMs;
            this.brute = brute;
        }

        /** The same answer, sent only after a pause. */
        public Reponse apres(long ms) {
            return new Reponse(statut, corps, ms, brute);
        }
    }

    public static Reponse brute(byte[]... morceaux) {
        return new Reponse(0, null, 0, morceaux);
    }

    public interface Repondeur {
        Reponse repondre(Requete r);
    }

    public static Reponse json(int statut, String corps) {
        return new Reponse(statut, corps.getBytes(StandardCharsets.UTF_8), 0);
    }

    /** The status route as the program answers it, token checked. */
    public static Repondeur statut(boolean pret) {
        return r -> !JETON.equals(r.entetes.get("x-hatcheryden-jeton"))
            ? json(403, "{\"app\":\"hatcheryden\",\"erreur\":\"jeton\"}")
            : json(200, "{\"app\":\"hatcheryden\",\"pret\":" + pret + ",\"protocole\":1,\"version\":\"0.47.0\"}");
    }

    private final ServerSocket serveur;
    private final List<Requete> recues = Collections.synchronizedList(new ArrayList<>());
    private volatile Repondeur repondeur;
    private final Thread fil;

    public TestPont(Repondeur repondeur) throws IOException {
        this.repondeur = repondeur;
        this.serveur = new ServerSocket(0, 50, InetAddress.getByName("127.0.0.1"));
        this.fil = new Thread(this::ecouter, "test-pont");
        fil.setDaemon(true);
        fil.start();
    }

    public int port() {
        return serveur.getLocalPort();
    }

    public Decouverte decouverte() {
        return new Decouverte(1, port(), JETON, "");
    }

    public void repondre(Repondeur r) {
        repondeur = r;
    }

    public List<Requete> recues() {
        synchronized (recues) {
            return new ArrayList<>(recues);
        }
    }

    @Override
    public void close() throws IOException {
        serveur.close();
        try {
            fil.join(5000);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    private void ecouter() {
        while (!serveur.isClosed()) {
            try (Socket s = serveur.accept()) {
                servir(s);
            } catch (IOException e) {
                // The server closed, or the client left early.
            }
        }
    }

    private void servir(Socket s) throws IOException {
        s.setSoTimeout(5000);
        InputStream in = s.getInputStream();
        String ligne = lireLigne(in);
        if (ligne == null || ligne.isEmpty()) {
            return;
        }
        String[] parts = ligne.split(" ");
        Map<String, String> entetes = new LinkedHashMap<>();
        String l;
        while ((l = lireLigne(in)) != null && !l.isEmpty()) {
            int deux = l.indexOf(':');
            entetes.putIfAbsent(l.substring(0, deux).trim().toLowerCase(Locale.ROOT), l.substring(deux + 1).trim());
        }
        int longueur = Integer.parseInt(entetes.getOrDefault("content-length", "0"));
        byte[] corps = new byte[longueur];
        int lu = 0;
        while (lu < longueur) {
            int n = in.read(corps, lu, longueur - lu);
            if (n < 0) {
                break;
            }
            lu += n;
        }
        Requete r = new Requete(parts[0], parts[1], entetes, corps);
        recues.add(r);
        Reponse rep = repondeur.repondre(r);
        if (rep.pauseMs > 0) {
            try {
                Thread.sleep(rep.pauseMs);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }
        OutputStream out = s.getOutputStream();
        if (rep.brute != null) {
            s.setTcpNoDelay(true);
            for (byte[] morceau : rep.brute) {
                out.write(morceau);
                out.flush();
            }
            return;
        }
        out.write(("HTTP/1.1 " + rep.statut + " X\r\nContent-Type: application/json; charset=utf-8\r\n"
            + "Content-Length: " + rep.corps.length + "\r\nConnection: close\r\n\r\n").getBytes(StandardCharsets.US_ASCII));
        out.write(rep.corps);
        out.flush();
    }

    private static String lireLigne(InputStream in) throws IOException {
        ByteArrayOutputStream b = new ByteArrayOutputStream();
        int c;
        while ((c = in.read()) != -1 && c != '\n') {
            if (c != '\r') {
                b.write(c);
            }
        }
        return c == -1 && b.size() == 0 ? null : new String(b.toByteArray(), StandardCharsets.UTF_8);
    }
}
