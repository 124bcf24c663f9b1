package fr.ardenvel.hatcherydenbridge;

/** Wall-clock time and waiting, passed in so that tests control both. */
public interface Horloge {
    long maintenant();

    void dormir(long ms) throws InterruptedException;

    Horloge SYSTEME = new Horloge() {
        @Override
        public long maintenant() {
            return System.currentTimeMillis();
        }

        @Override
        public void dormir(long ms) throws InterruptedException {
            Thread.sleep(ms);
        }
    };
}
