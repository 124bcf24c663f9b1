package net.minecraftforge.fml.common;

import java.lang.reflect.Field;
import java.lang.reflect.Method;

public class ObfuscationReflectionHelper {
    // Names are never remapped here: the stand-ins of the game classes carry their SRG names.
    public static Method findMethod(Class<?> clazz, String methodName, Class<?>... parameterTypes) {
        try {
            Method m = clazz.getDeclaredMethod(methodName, parameterTypes);
            m.setAccessible(true);
            return m;
        } catch (Exception e) {
            throw new UnableToFindMethodException(e);
        }
    }

    public static <T> Field findField(Class<? super T> clazz, String fieldName) {
        try {
            Field f = clazz.getDeclaredField(fieldName);
            f.setAccessible(true);
            return f;
        } catch (Exception e) {
            throw new UnableToFindFieldException(e);
        }
    }

    public static class UnableToFindMethodException extends RuntimeException {
        private static final long serialVersionUID = 1L;

        public UnableToFindMethodException(Exception e) {
            super(e);
        }
    }

    public static class UnableToFindFieldException extends RuntimeException {
        private static final long serialVersionUID = 1L;

        public UnableToFindFieldException(Exception e) {
            super(e);
        }
    }
}
