package vrxwalk;

import com.qel.sysmgt.raidmgr.dataproc.MarloDataProc;
import com.velmora.plovo.vrxpm.enjin.IoStats;
import java.io.PrintStream;
import java.lang.reflect.Field;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * Calls the bridge's natives from steps written as text ("nGetDevInfo 257", "nCreateArray
 * [512,0,1,2,64,0,1,514,515] {Mirror}") and prints, one line each, what every call gave: its result,
 * the fields of the calling object it stored, its array and object arguments as it left them, and
 * the callbacks it made, in the order they came.
 *
 * <p>Arguments are read by the native's parameter types: int and long as decimal or 0x hex, true or
 * false, long[] as [1,2], String as "text" (no blanks inside), String[] as {a,b}, the Object of the
 * statistics methods as IoStats; null for any array or object. The step "clock MS" moves the
 * simulator's clock on.
 */
final class Calls {
    private final PrintStream out;
    private final MarloDataProc proc = new MarloDataProc();
    private final Map<String, Method> natives = new HashMap<String, Method>();
    // The fields the bridge stores answers into (list, devInfo, busInfo, ...).
    private final List<Field> answerFields = new ArrayList<Field>();
    private final List<String> callbacks = new ArrayList<String>();
    private String context = "";

    Calls(PrintStream out) {
        this.out = out;
        for (Method method : MarloDataProc.class.getDeclaredMethods()) {
            if (Modifier.isNative(method.getModifiers())) {
                natives.put(method.getName(), method);
            }
        }
        for (Field field : Values.fields(MarloDataProc.class)) {
            if (!Modifier.isFinal(field.getModifiers())) {
                answerFields.add(field);
            }
        }
        proc.setListener(new CallbackLines());
    }

    /** The text that starts every line from now on (the scenario, or the fault rule in force). */
    void setContext(String context) {
        this.context = context;
    }

    void print(String line) {
        out.println(context.isEmpty() ? line : context + " " + line);
    }

    /** The bridge's answer fields as the latest call left them. */
    MarloDataProc proc() {
        return proc;
    }

    /** Runs one step and prints what it gave; answers the native's result. */
    Object run(String step) {
        String[] tokens = step.trim().split(" +");
        if (tokens[0].equals("clock")) {
            Simulator.advanceClock(Integer.parseInt(tokens[1]));
            print(step);
            return null;
        }
        Method method = natives.get(tokens[0]);
        if (method == null) {
            throw new IllegalArgumentException("no native " + tokens[0] + " in " + step);
        }
        Class<?>[] types = method.getParameterTypes();
        if (types.length != tokens.length - 1) {
            throw new IllegalArgumentException(types.length + " arguments expected in " + step);
        }
        Object[] arguments = new Object[types.length];
        for (int i = 0; i < types.length; i++) {
            arguments[i] = argument(types[i], tokens[i + 1]);
        }
        String call = label(method, arguments);
        clearAnswers();
        Object result = invoke(method, arguments, call);
        printAnswers(call);
        printArguments(call, arguments);
        for (String callback : callbacks) {
            print(call + " " + callback);
        }
        callbacks.clear();
        return result;
    }

    private Object invoke(Method method, Object[] arguments, String call) {
        try {
            Object result = method.invoke(proc, arguments);
            print(call + (method.getReturnType() == void.class ? " done" : " = " + Values.text(result)));
            return result;
        } catch (InvocationTargetException e) {
            // Only the class: the JVMs word their messages differently.
            print(call + " throws " + e.getCause().getClass().getName());
            return null;
        } catch (IllegalAccessException e) {
            throw new IllegalStateException(call, e);
        }
    }

    private static Object argument(Class<?> type, String token) {
        if (token.equals("null") && !type.isPrimitive()) {
            return null;
        }
        if (type == int.class) {
            return (int) number(token);
        }
        if (type == long.class) {
            return number(token);
        }
        if (type == boolean.class) {
            if (!token.equals("true") && !token.equals("false")) {
                throw new IllegalArgumentException("not a boolean: " + token);
            }
            return Boolean.valueOf(token);
        }
        if (type.isArray() && type.getComponentType() == long.class) {
            String[] elements = inner(token, '[', ']');
            long[] values = new long[elements.length];
            for (int i = 0; i < elements.length; i++) {
                values[i] = number(elements[i]);
            }
            return values;
        }
        if (type == String.class) {
            return token.substring(1, token.length() - 1);
        }
        // By the element type: small JVMs' array classes need not be the class literal's.
        if (type.isArray() && type.getComponentType() == String.class) {
            return inner(token, '{', '}');
        }
        if (token.equals("IoStats")) {
            return new IoStats();
        }
        throw new IllegalArgumentException("cannot make a " + type.getName() + " of " + token);
    }

    // Decimal, or hex after 0x (small JVMs' Long lacks decode).
    private static long number(String token) {
        return token.startsWith("0x") ? Long.parseLong(token.substring(2), 16) : Long.parseLong(token);
    }

    private static String[] inner(String token, char open, char close) {
        if (token.charAt(0) != open || token.charAt(token.length() - 1) != close) {
            throw new IllegalArgumentException(open + "..." + close + " expected: " + token);
        }
        String inside = token.substring(1, token.length() - 1);
        return inside.isEmpty() ? new String[0] : inside.split(",");
    }

    private static String label(Method method, Object[] arguments) {
        StringBuilder label = new StringBuilder(method.getName()).append('(');
        for (int i = 0; i < arguments.length; i++) {
            label.append(i == 0 ? "" : ", ").append(Values.text(arguments[i]));
        }
        return label.append(')').toString();
    }

    private void clearAnswers() {
        for (Field field : answerFields) {
            try {
                field.set(proc, null);
            } catch (IllegalAccessException e) {
                throw new IllegalStateException(field.getName(), e);
            }
        }
    }

    private void printAnswers(String call) {
        for (Field field : answerFields) {
            Object value = Values.get(field, proc);
            if (value instanceof Object[]) {
                Object[] records = (Object[]) value;
                print(call + " " + field.getName() + ".length = " + records.length);
                for (int i = 0; i < records.length; i++) {
                    printRecord(call + " " + field.getName() + "[" + i + "]", records[i]);
                }
            } else if (value instanceof int[]) {
                print(call + " " + field.getName() + " = " + Values.text(value));
            } else if (value != null) {
                printRecord(call + " " + field.getName(), value);
            }
        }
    }

    private void printRecord(String prefix, Object record) {
        if (record == null) {
            print(prefix + " = null");
            return;
        }
        for (String line : Values.fieldLines(prefix, record)) {
            print(line);
        }
    }

    // Arrays and objects as the native left them: its outputs, and any write it should not make.
    private void printArguments(String call, Object[] arguments) {
        for (int i = 0; i < arguments.length; i++) {
            Object argument = arguments[i];
            if (argument instanceof IoStats) {
                printRecord(call + " argument " + i, argument);
            } else if (argument instanceof long[]) {
                print(call + " argument " + i + " = " + Values.text(argument));
            }
        }
    }

    /** Each callback as a line, kept until the call that made it has printed its result. */
    private final class CallbackLines implements MarloDataProc.Listener {
        @Override
        public void trace(String text) {
            add("jniTrace " + Values.quoted(text));
        }

        @Override
        public void log(MarloDataProc.LogLine line) {
            add("jniTraceToLog " + Values.quoted(line.text()) + " " + line.failure());
        }

        @Override
        public void versionMismatch(String engineVersion) {
            add("jniVersionMismatch " + Values.quoted(engineVersion));
        }

        @Override
        public void state(long[] event) {
            add("updateState " + Values.text(event));
        }

        @Override
        public void task(long[] event) {
            add("updateTask " + Values.text(event));
        }

        @Override
        public void rawEvent(byte[] record) {
            add("newJniRawEvent " + Values.hex(record));
        }

        private void add(String line) {
            callbacks.add(line);
            // The host class keeps every callback too; the walk needs only its own lines.
            proc.traces.clear();
            proc.logLines.clear();
            proc.versionMismatches.clear();
            proc.stateEvents.clear();
            proc.taskEvents.clear();
            proc.rawEvents.clear();
        }
    }
}
