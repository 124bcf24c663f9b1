import com.google.gson.JsonObject;
import fr.ardenvel.hatcherydenbridge.commande.Executeur;
import fr.ardenvel.hatcherydenbridge.commande.Liens;
import fr.ardenvel.hatcherydenbridge.commande.Message;
import fr.ardenvel.hatcherydenbridge.donnees.Cache;
import fr.ardenvel.hatcherydenbridge.pont.Acces;
import fr.ardenvel.hatcherydenbridge.pont.ClientPont;
import fr.ardenvel.hatcherydenbridge.pont.Decouverte;
import java.io.BufferedReader;
import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.PrintStream;
import java.net.ServerSocket;
import java.nio.charset.StandardCharsets;

/**
 * The mod's own client code, with no game: reads one order a line on standard input, and writes on standard
 * output, one JSON object a line, what the player would read ("chat", "barre") or what the bridge answered
 * ("statut", "corps"), then {"fin": order}. Orders: a chat line "/hd …"; "get ROUTE" with the discovery file's
 * token; "faux-jeton ROUTE" with a token of the same length and one character changed; "guetter ROUTE", which
 * first waits for a discovery file that names a bridge. "pret" is written once the client is warm.
 */
public final class HarnaisMod {
    private static final PrintStream SORTIE = new PrintStream(new FileOutputStream(FileDescriptor.out), true,
        StandardCharsets.UTF_8);

    private HarnaisMod() {
    }

    private static void ecrire(String cle, String valeur) {
        JsonObject o = new JsonObject();
        o.addProperty(cle, valeur);
        SORTIE.println(o);
    }

    private static void ecrire(ClientPont.Reponse r) {
        JsonObject o = new JsonObject();
        o.addProperty("statut", r.statut);
        o.add("corps", r.corps);
        SORTIE.println(o);
    }

    // The first request loads the HTTP classes: done on a closed port before the program starts, so that
    // watching for it is quick.
    private static void chauffer(ClientPont client) throws IOException {
        int port;
        try (ServerSocket s = new ServerSocket(0)) {
            port = s.getLocalPort();
        }
        try {
            client.get(new Decouverte(1, port, "chauffe", ""), "/minecraft/statut", 200);
        } catch (IOException attendu) {
            // nobody listens there
        }
    }

    private static Decouverte fausse(Decouverte d) {
        char dernier = d.jeton.charAt(d.jeton.length() - 1);
        String jeton = d.jeton.substring(0, d.jeton.length() - 1) + (dernier == 'A' ? 'B' : 'A');
        return new Decouverte(d.protocole, d.port, jeton, d.exe);
    }

    public static void main(String[] args) throws IOException, InterruptedException {
        ClientPont client = new ClientPont(800, 4000);
        Executeur executeur = new Executeur(new Acces(client, 45000), new Cache(client, 0, null), client, new Liens(),
            new Executeur.Sortie() {
                @Override
                public void dire(Message message) {
                    ecrire("chat", message.brut());
                }

                @Override
                public void barre(String texte) {
                    ecrire("barre", texte);
                }
            }, Runnable::run);
        chauffer(client);
        ecrire("etat", "pret");

        BufferedReader entree = new BufferedReader(new InputStreamReader(System.in, StandardCharsets.UTF_8));
        for (String ordre; (ordre = entree.readLine()) != null; ) {
            try {
                if (ordre.startsWith("/hd")) {
                    executeur.executerMaintenant(ordre);
                } else if (ordre.startsWith("guetter ")) {
                    Decouverte d;
                    while ((d = Decouverte.lire()) == null || !d.enMarche()) {
                        Thread.sleep(1);
                    }
                    ecrire(client.get(d, ordre.substring(8), 0));
                } else if (ordre.startsWith("get ")) {
                    ecrire(client.get(Decouverte.lire(), ordre.substring(4), 0));
                } else if (ordre.startsWith("faux-jeton ")) {
                    ecrire(client.get(fausse(Decouverte.lire()), ordre.substring(11), 0));
                }
            } catch (IOException | RuntimeException e) {
                ecrire("erreur", e.toString());
            }
            ecrire("fin", ordre);
        }
    }
}
