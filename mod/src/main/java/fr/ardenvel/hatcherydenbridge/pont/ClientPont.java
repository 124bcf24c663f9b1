package fr.ardenvel.hatcherydenbridge.pont;

import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import fr.ardenvel.hatcherydenbridge.Json;
import java.io.BufferedInputStream;
import java.io.BufferedOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.net.Proxy;
import java.net.Socket;
import java.nio.charset.StandardCharsets;
import java.util.Objects;

/** Requests to the program's bridge on the loopback, with the token of its discovery file. */
public final class ClientPont {
    public static final int REPONSE_MAX = 4194304;
    public static final String EN_TETE_JETON = "X-HatcheryDen-Jeton";

    private final int delaiConnexionMs;
    private final int delaiLectureMs;
    private final Appartenance appartenance = Appartenance.PROCESSUS;

    public ClientPont(int delaiConnexionMs, int delaiLectureMs) {
        this.delaiConnexionMs = delaiConnexionMs;
        this.delaiLectureMs = delaiLectureMs;
    }

    public int delaiLecture() {
        return delaiLectureMs;
    }

    /** One answer; {@code corps} is never null: empty when the body was empty, not JSON or not an object. */
    public static final class Reponse {
        public final int statut;
        public final JsonObject corps;

        public Reponse(int statut, JsonObject corps) {
            this.statut = statut;
            this.corps = corps == null ? new JsonObject() : corps;
        }

        public boolean ok() {
            return statut == 200;
        }

        public String erreur() {
            return Json.texte(corps, "erreur");
        }
    }

    /** A read time-out fails with {@link java.net.SocketTimeoutException}, any other failure with its IOException. */
    public Reponse get(Decouverte d, String chemin, int delaiLectureMs) throws IOException {
        return envoyer(d, "GET", chemin, null, delaiLectureMs);
    }

    public Reponse post(Decouverte d, String chemin, JsonObject corps, int delaiLectureMs) throws IOException {
        return envoyer(d, "POST", chemin, corps, delaiLectureMs);
    }

    private Reponse envoyer(Decouverte d, String methode, String chemin, JsonElement corps, int delai)
        throws IOException {
        if (!d.enMarche()) {
            throw new IOException("aucun pont dans le fichier de découverte");
        }
        if (!imprimable(chemin) || !imprimable(d.jeton)) {
            throw new IOException("chemin ou jeton invalide");
        }
        byte[] octets = corps == null ? null : corps.toString().getBytes(StandardCharsets.UTF_8);
        StringBuilder tete = new StringBuilder();
        tete.append(methode).append(' ').append(chemin).append(" HTTP/1.1\r\n")
            .append("Host: 127.0.0.1:").append(d.port).append("\r\n")
            .append(EN_TETE_JETON).append(": ").append(d.jeton).append("\r\n")
            .append("Accept: application/json\r\n")
            .append("Connection: close\r\n");
        if (octets != null) {
            tete.append("Content-Type: application/json; charset=utf-8\r\n")
                .append("Content-Length: ").append(octets.length).append("\r\n");
        }
        tete.append("\r\n");
        try (Socket s = new Socket(Proxy.NO_PROXY)) {
            s.connect(new InetSocketAddress(InetAddress.getByAddress(new byte[] {127, 0, 0, 1}), d.port),
                delaiConnexionMs);
            // A discovery file outlives a program that crashed: another user listening on its port
            // now is told nothing, the token included, and believed in nothing.
            String ecouteur = appartenance.ecouteur(d.port);
            s.setSoTimeout(delai > 0 ? delai : delaiLectureMs);
            s.setTcpNoDelay(true);
            OutputStream out = new BufferedOutputStream(s.getOutputStream());
            out.write(tete.toString().getBytes(StandardCharsets.UTF_8));
            if (octets != null) {
                out.write(octets);
            }
            out.flush();
            LecteurReponse r = LecteurReponse.lire(new BufferedInputStream(s.getInputStream()), REPONSE_MAX);
            // The same socket still listens: the answer came from it.
            if (!Objects.equals(ecouteur, appartenance.ecouteur(d.port))) {
                throw new IOException("le programme du port " + d.port + " a changé pendant la requête");
            }
            return new Reponse(r.statut, Json.objet(new String(r.corps, StandardCharsets.UTF_8)));
        }
    }

    // The path and the token go into the head as they stand: nothing in them may end a line or a field.
    private static boolean imprimable(String texte) {
        for (int i = 0; i < texte.length(); i++) {
            char c = texte.charAt(i);
            if (c <= ' ' || c >= 0x7f) {
                return false;
            }
        }
        return true;
    }
}
