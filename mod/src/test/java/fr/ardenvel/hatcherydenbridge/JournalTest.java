package fr.ardenvel.hatcherydenbridge;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertSame;

import java.util.ArrayList;
import java.util.List;
import org.apache.logging.log4j.Level;
import org.apache.logging.log4j.LogManager;
import org.apache.logging.log4j.core.LogEvent;
import org.apache.logging.log4j.core.Logger;
import org.apache.logging.log4j.core.appender.AbstractAppender;
import org.apache.logging.log4j.core.config.Property;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

class JournalTest {
    private final List<String> lignes = new ArrayList<>();
    private final List<Throwable> erreurs = new ArrayList<>();
    private AbstractAppender capture;
    private Logger journal;

    @BeforeEach
    void capturer() {
        journal = (Logger) LogManager.getLogger("HatcheryDen Bridge");
        capture = new AbstractAppender("test", null, null, true, Property.EMPTY_ARRAY) {
            @Override
            public void append(LogEvent e) {
                lignes.add(e.getLevel() + " " + e.getMessage().getFormattedMessage());
                erreurs.add(e.getThrown());
            }
        };
        capture.start();
        journal.addAppender(capture);
        journal.setLevel(Level.INFO);
    }

    @AfterEach
    void relacher() {
        journal.removeAppender(capture);
        Journal.debug(false);
    }

    @Test
    void lesLignesDeDetailNeSortentQuEnModeDebug() {
        Journal.debug(false);
        Journal.detail("/hd « {} » traité en {} ms", "/hd aide", 3);
        Journal.info("/hd ignoré, il ne vient pas du clavier : {}", "/hd p");
        Journal.debug(true);
        Journal.detail("/hd « {} » traité en {} ms", "/hd aide", 4);
        IllegalStateException e = new IllegalStateException("x {}");
        Journal.anomalie("/hd : erreur inattendue pour « /hd {} »", e);
        assertEquals("[INFO /hd ignoré, il ne vient pas du clavier : /hd p, INFO /hd « /hd aide » traité en 4 ms, "
            + "WARN /hd : erreur inattendue pour « /hd {} »]", lignes.toString());
        assertSame(e, erreurs.get(2));
    }
}
