package fr.ardenvel.hatcherydenbridge;

import java.util.ArrayList;
import java.util.List;
import org.apache.logging.log4j.Level;
import org.apache.logging.log4j.LogManager;
import org.apache.logging.log4j.core.LogEvent;
import org.apache.logging.log4j.core.Logger;
import org.apache.logging.log4j.core.appender.AbstractAppender;
import org.apache.logging.log4j.core.config.Property;

/** Captures the mod's log lines ("LEVEL message") while it is open, detail lines included. */
public final class TestJournal implements AutoCloseable {
    private final List<String> lignes = new ArrayList<>();
    private final Logger journal = (Logger) LogManager.getLogger(HatcherydenBridge.NOM);
    private final AbstractAppender capture;

    public TestJournal() {
        capture = new AbstractAppender("test-journal", null, null, true, Property.EMPTY_ARRAY) {
            @Override
            public void append(LogEvent e) {
                synchronized (lignes) {
                    lignes.add(e.getLevel() + " " + e.getMessage().getFormattedMessage());
                }
            }
        };
        capture.start();
        journal.addAppender(capture);
        journal.setLevel(Level.INFO);
        Journal.debug(true);
    }

    public List<String> lignes() {
        synchronized (lignes) {
            return new ArrayList<>(lignes);
        }
    }

    /** The lines that begin with {@code debut}. */
    public List<String> commencant(String debut) {
        List<String> l = new ArrayList<>();
        for (String s : lignes()) {
            if (s.startsWith(debut)) {
                l.add(s);
            }
        }
        return l;
    }

    @Override
    public void close() {
        journal.removeAppender(capture);
        Journal.debug(false);
    }
}
