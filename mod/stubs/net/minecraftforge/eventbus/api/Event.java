package net.minecraftforge.eventbus.api;

public class Event {
    private boolean canceled;

    public Event() {
    }

    public boolean isCancelable() {
        for (Class<?> c = getClass(); c != null; c = c.getSuperclass()) {
            if (c.isAnnotationPresent(Cancelable.class)) {
                return true;
            }
        }
        return false;
    }

    public boolean isCanceled() {
        return canceled;
    }

    public void setCanceled(boolean cancel) {
        if (!isCancelable()) {
            throw new UnsupportedOperationException("Attempted to call Event#setCanceled() on a non-cancelable event of type: "
                + getClass().getCanonicalName());
        }
        canceled = cancel;
    }
}
