package com.velmora.plovo.vrxpm.enjin;

import java.lang.reflect.Field;
import java.lang.reflect.Modifier;
import java.util.Arrays;
import java.util.LinkedHashMap;
import java.util.Map;

/**
 * Common base of the information classes the bridge fills. It declares no fields of its own, so the
 * bridge's field lookups see exactly the fields of the subclass.
 */
public abstract class InfoRecord {

    /**
     * The instance fields of this record, in declaration order.
     *
     * @return field name to value text, arrays as {@code Arrays.toString} gives them
     */
    public Map<String, String> describe() {
        Map<String, String> values = new LinkedHashMap<>();
        for (Field field : getClass().getDeclaredFields()) {
            if (!Modifier.isStatic(field.getModifiers())) {
                values.put(field.getName(), valueText(field));
            }
        }
        return values;
    }

    /** One "field=value" line per field. */
    @Override
    public String toString() {
        StringBuilder text = new StringBuilder();
        for (Map.Entry<String, String> value : describe().entrySet()) {
            text.append(value.getKey()).append('=').append(value.getValue()).append('\n');
        }
        return text.toString();
    }

    private String valueText(Field field) {
        try {
            Object value = field.get(this);
            if (value instanceof byte[]) {
                return Arrays.toString((byte[]) value);
            }
            if (value instanceof short[]) {
                return Arrays.toString((short[]) value);
            }
            if (value instanceof int[]) {
                return Arrays.toString((int[]) value);
            }
            return String.valueOf(value);
        } catch (IllegalAccessException e) {
            throw new IllegalStateException("field " + field.getName() + " is not public", e);
        }
    }
}
