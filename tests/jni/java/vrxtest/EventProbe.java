package vrxtest;

import com.qel.sysmgt.raidmgr.dataproc.MarloDataProc;
import java.lang.reflect.Field;

/** Test-side access to the events a host received: poll events and raw log events. */
public final class EventProbe {
    private EventProbe() {
    }

    public static long[][] taskEvents(Object proc) {
        return ((MarloDataProc) proc).taskEvents.toArray(new long[0][]);
    }

    public static long[][] stateEvents(Object proc) {
        return ((MarloDataProc) proc).stateEvents.toArray(new long[0][]);
    }

    public static byte[][] rawEvents(Object proc) {
        return ((MarloDataProc) proc).rawEvents.toArray(new byte[0][]);
    }

    /** The long fields an object declares, in declaration order. */
    public static long[] longFields(Object object) throws IllegalAccessException {
        Field[] fields = object.getClass().getDeclaredFields();
        long[] values = new long[fields.length];
        int n = 0;
        for (Field field : fields) {
            if (field.getType() == long.class) {
                values[n++] = field.getLong(object);
            }
        }
        return java.util.Arrays.copyOf(values, n);
    }

    /** Sets every long field the object declares to `value`. */
    public static void fillLongFields(Object object, long value) throws IllegalAccessException {
        for (Field field : object.getClass().getDeclaredFields()) {
            if (field.getType() == long.class) {
                field.setLong(object, value);
            }
        }
    }

    public static void clear(Object proc) {
        MarloDataProc host = (MarloDataProc) proc;
        host.taskEvents.clear();
        host.stateEvents.clear();
        host.rawEvents.clear();
    }
}
