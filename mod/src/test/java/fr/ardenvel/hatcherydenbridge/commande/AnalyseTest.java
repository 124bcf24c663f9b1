package fr.ardenvel.hatcherydenbridge.commande;

import static org.junit.jupiter.api.Assertions.assertEquals;

import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class AnalyseTest {
    @ParameterizedTest(name = "[{0}] → {1}")
    @CsvSource(delimiter = '|', value = {
        "/hd|true", "/HD|true", "' /HD x '|true", "/hd\tpokemon|true", "'/hd\nx'|true", "/hdx|false", "/hd,x|false",
        "hd x|false", "/h|false", "x /hd|false"})
    void lesLignesDuMod(String ligne, boolean attendu) {
        assertEquals(attendu, Analyse.estPourNous(ligne));
    }

    @ParameterizedTest(name = "[{0}] → {1} « {2} »")
    @CsvSource(delimiter = '|', value = {
        "/hd|ACCUEIL|''|''",
        "/hd   |ACCUEIL|''|''",
        "/HD Pokémon Pikachu|POKEMON|Pikachu|Pikachu",
        "/hd p  Mr. Mime|POKEMON|Mr. Mime|Mr. Mime",
        "/hd pokemon|POKEMON|''|''",
        "/hd ?|AIDE|''|''",
        "/hd aide|AIDE|''|''",
        "/hd H|AIDE|''|''",
        "/hd \"aide\"|LIBRE|\"aide\"|\"aide\"",
        "/hd #A1B2C3D4E5F6|LIEN|a1b2c3d4e5f6|''",
        "/hd \"#abc\"|LIBRE|\"#abc\"|\"#abc\"",
        "/hd pikachu|LIBRE|pikachu|pikachu",
        "/hd POKÉDEX Feu|DEX|Feu|Feu",
        "/hd Filtres type Feu|DEX|type Feu|type Feu",
        "/hd z Zone 1|ZONE|Zone 1|Zone 1",
        "/hd zone \"Zone 1\", rare Rare|ZONE|\"Zone 1\", rare Rare|\"Zone 1\" rare Rare",
        "/hd pokemon \"Mr Mime|POKEMON|\"Mr Mime|\"Mr Mime\"",
    })
    void analyse(String ligne, Analyse.Genre genre, String texte, String jetons) {
        Analyse a = Analyse.analyser(ligne);
        assertEquals(genre, a.genre);
        assertEquals(texte == null ? "" : texte, a.texte);
        assertEquals(jetons == null ? "" : jetons, JetonsTest.decrire(a.jetons).replaceAll("@[0-9]+-[0-9]+", ""));
    }

    @ParameterizedTest(name = "{0} → {1}")
    @CsvSource(nullValues = "AUCUN", value = {"pokemons,POKEMON", "PKMN,POKEMON", "lieu,ZONE", "Pokédex,DEX",
        "?,AIDE", "help,AIDE", "¿,AUCUN", "rare,AUCUN"})
    void sousCommandes(String mot, Analyse.Genre genre) {
        assertEquals(genre, Analyse.sousCommande(mot));
    }
}
