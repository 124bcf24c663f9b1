package com.mojang.brigadier.exceptions;

public interface CommandExceptionType {
}
