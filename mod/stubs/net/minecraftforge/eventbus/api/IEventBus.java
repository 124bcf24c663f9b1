package net.minecraftforge.eventbus.api;

import java.util.function.Consumer;

public interface IEventBus {
    <T extends Event> void addListener(EventPriority priority, boolean receiveCancelled, Class<T> eventType,
        Consumer<T> consumer);

    boolean post(Event event);
}
