package com.mojang.brigadier.exceptions;

import com.mojang.brigadier.Message;

public class CommandSyntaxException extends Exception {
    private static final long serialVersionUID = 1L;
    private final CommandExceptionType type;
    private final Message message;

    public CommandSyntaxException(CommandExceptionType type, Message message) {
        super(message.getString(), null, false, false);
        this.type = type;
        this.message = message;
    }

    public CommandExceptionType getType() {
        return type;
    }

    public Message getRawMessage() {
        return message;
    }
}
