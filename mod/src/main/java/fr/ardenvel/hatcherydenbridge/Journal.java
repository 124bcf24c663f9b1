package fr.ardenvel.hatcherydenbridge;

import org.apache.logging.log4j.LogManager;
import org.apache.logging.log4j.Logger;

/** The mod's lines in the game's own log, logs/latest.log. */
public final class Journal {
    private static final Logger JOURNAL = LogManager.getLogger(HatcherydenBridge.NOM);
    private static volatile boolean debug;

    private Journal() {
    }

    public static void debug(boolean on) {
        debug = on;
    }

    public static boolean enDetail() {
        return debug;
    }

    /** A detail line, written only while the setting {@code debug} is on. */
    public static void detail(String format, Object... args) {
        if (debug) {
            JOURNAL.info(format, args);
        }
    }

    public static void info(String format, Object... args) {
        JOURNAL.info(format, args);
    }

    public static void anomalie(String message, Throwable erreur) {
        JOURNAL.warn(message, erreur);
    }
}
