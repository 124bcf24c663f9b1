package fr.ardenvel.hatcherydenbridge;

/** A clock that only moves when told to, or when someone sleeps on it. */
public final class TestHorloge implements Horloge {
    private long maintenant;

    public TestHorloge(long depart) {
        this.maintenant = depart;
    }

    @Override
    public synchronized long maintenant() {
        return maintenant;
    }

    @Override
    public synchronized void dormir(long ms) {
        maintenant += ms;
    }

    public synchronized void avancer(long ms) {
        maintenant += ms;
    }
}
