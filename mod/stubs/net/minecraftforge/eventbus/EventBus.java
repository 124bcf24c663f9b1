package net.minecraftforge.eventbus;

import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.function.Consumer;
import net.minecraftforge.eventbus.api.Event;
import net.minecraftforge.eventbus.api.EventPriority;
import net.minecraftforge.eventbus.api.IEventBus;

// Dispatches by priority, in registration order within one priority.
public class EventBus implements IEventBus {
    private final List<Ecouteur> ecouteurs = new ArrayList<>();

    @Override
    public synchronized <T extends Event> void addListener(EventPriority priority, boolean receiveCancelled,
        Class<T> eventType, Consumer<T> consumer) {
        ecouteurs.add(new Ecouteur(priority, receiveCancelled, eventType, consumer));
        ecouteurs.sort(Comparator.comparing(e -> e.priorite));
    }

    @Override
    public boolean post(Event event) {
        List<Ecouteur> copie;
        synchronized (this) {
            copie = new ArrayList<>(ecouteurs);
        }
        for (Ecouteur e : copie) {
            if (e.type.isInstance(event) && (e.annules || !event.isCanceled())) {
                e.recevoir(event);
            }
        }
        return event.isCancelable() && event.isCanceled();
    }

    private static final class Ecouteur {
        final EventPriority priorite;
        final boolean annules;
        final Class<?> type;
        private final Consumer<Object> action;

        @SuppressWarnings("unchecked")
        <T extends Event> Ecouteur(EventPriority priorite, boolean annules, Class<T> type, Consumer<T> action) {
            this.priorite = priorite;
            this.annules = annules;
            this.type = type;
            this.action = (Consumer<Object>) (Consumer<?>) action;
        }

        void recevoir(Event event) {
            action.accept(event);
        }
    }
}
