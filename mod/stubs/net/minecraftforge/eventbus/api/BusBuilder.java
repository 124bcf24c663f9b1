package net.minecraftforge.eventbus.api;

import net.minecraftforge.eventbus.EventBus;

public interface BusBuilder {
    static BusBuilder builder() {
        return EventBus::new;
    }

    IEventBus build();
}
