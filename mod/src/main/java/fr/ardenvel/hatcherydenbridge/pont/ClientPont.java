package fr.ardenvel.hatcherydenbridge.pont;

import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import fr.ardenvel.hatcherydenbridge.Json;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.HttpURLConnection;
import java.net.Proxy;
import java.net.URL;
import java.nio.charset.StandardCharsets;

/** Requests to the program's bridge on the loopback, with the token of its discovery file. */
public final class ClientPont {
    public static final int REPONSE_MAX = 4194304;
    public static final String EN_TETE_JETON = "X-HatcheryDen-Jeton";
    private static final int MORCEAU = 8192;

    private final int delaiConnexionMs;
    private final int delaiLectureMs;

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
        URL url = new URL("http://127.0.0.1:" + d.port + chemin);
        HttpURLConnection c = (HttpURLConnection) url.openConnection(Proxy.NO_PROXY);
        try {
            c.setRequestMethod(methode);
            c.setConnectTimeout(delaiConnexionMs);
            c.setReadTimeout(delai > 0 ? delai : delaiLectureMs);
            c.setUseCaches(false);
            c.setInstanceFollowRedirects(false);
            c.setRequestProperty(EN_TETE_JETON, d.jeton);
            c.setRequestProperty("Accept", "application/json");
            if (corps != null) {
                byte[] octets = corps.toString().getBytes(StandardCharsets.UTF_8);
                c.setDoOutput(true);
                c.setRequestProperty("Content-Type", "application/json; charset=utf-8");
                c.setFixedLengthStreamingMode(octets.length);
                try (OutputStream out = c.getOutputStream()) {
                    out.write(octets);
                }
            }
            int statut = c.getResponseCode();
            InputStream in = statut >= 400 ? c.getErrorStream() : c.getInputStream();
            String texte = in == null ? "" : lire(in);
            return new Reponse(statut, Json.objet(texte));
        } finally {
            c.disconnect();
        }
    }

    private static String lire(InputStream in) throws IOException {
        try (InputStream flux = in) {
            ByteArrayOutputStream corps = new ByteArrayOutputStream();
            byte[] morceau = new byte[MORCEAU];
            int n;
            while ((n = flux.read(morceau)) != -1) {
                corps.write(morceau, 0, n);
                if (corps.size() > REPONSE_MAX) {
                    throw new IOException("réponse trop longue");
                }
            }
            return new String(corps.toByteArray(), StandardCharsets.UTF_8);
        }
    }
}
