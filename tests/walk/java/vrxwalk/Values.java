package vrxwalk;

import com.velmora.plovo.vrxpm.enjin.InfoRecord;
import java.lang.reflect.Field;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.Comparator;
import java.util.List;

/**
 * Java values as one-line ASCII texts, the same under every JVM: strings quoted with every
 * character outside printable ASCII as a \\u escape, arrays element by element, objects field by
 * field in the order of their names.
 */
final class Values {
    private static final char[] HEX = "0123456789abcdef".toCharArray();

    private Values() {
    }

    static String text(Object value) {
        if (value == null) {
            return "null";
        }
        if (value instanceof String) {
            return quoted((String) value);
        }
        if (value instanceof byte[]) {
            return Arrays.toString((byte[]) value);
        }
        if (value instanceof short[]) {
            return Arrays.toString((short[]) value);
        }
        if (value instanceof int[]) {
            return Arrays.toString((int[]) value);
        }
        if (value instanceof long[]) {
            return Arrays.toString((long[]) value);
        }
        if (value instanceof InfoRecord) {
            // An information object passed in, by its class: its fields are printed on lines of their own.
            return value.getClass().getSimpleName();
        }
        if (value instanceof Object[]) {
            List<String> elements = new ArrayList<String>();
            for (Object element : (Object[]) value) {
                elements.add(text(element));
            }
            return elements.toString();
        }
        return String.valueOf(value);
    }

    static String quoted(String text) {
        StringBuilder quoted = new StringBuilder("\"");
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (c == '"' || c == '\\') {
                quoted.append('\\').append(c);
            } else if (c >= 0x20 && c < 0x7F) {
                quoted.append(c);
            } else {
                quoted.append("\\u").append(HEX[c >> 12]).append(HEX[(c >> 8) & 15]).append(HEX[(c >> 4) & 15])
                        .append(HEX[c & 15]);
            }
        }
        return quoted.append('"').toString();
    }

    static String hex(byte[] bytes) {
        StringBuilder hex = new StringBuilder();
        for (byte b : bytes) {
            hex.append(HEX[(b >> 4) & 15]).append(HEX[b & 15]);
        }
        return hex.toString();
    }

    /** The public instance fields of a class, by name. */
    static List<Field> fields(Class<?> type) {
        List<Field> fields = new ArrayList<Field>();
        for (Field field : type.getFields()) {
            if (!Modifier.isStatic(field.getModifiers())) {
                fields.add(field);
            }
        }
        Collections.sort(fields, new Comparator<Field>() {
            @Override
            public int compare(Field a, Field b) {
                return a.getName().compareTo(b.getName());
            }
        });
        return fields;
    }

    /** "prefix.field = value" for each public instance field of the object. */
    static List<String> fieldLines(String prefix, Object object) {
        List<String> lines = new ArrayList<String>();
        for (Field field : fields(object.getClass())) {
            lines.add(prefix + "." + field.getName() + " = " + text(get(field, object)));
        }
        return lines;
    }

    static Object get(Field field, Object object) {
        try {
            return field.get(object);
        } catch (IllegalAccessException e) {
            throw new IllegalStateException(field.getName(), e);
        }
    }
}
