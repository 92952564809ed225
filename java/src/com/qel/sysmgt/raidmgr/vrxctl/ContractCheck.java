package com.qel.sysmgt.raidmgr.vrxctl;

import java.io.File;
import java.lang.reflect.Constructor;
import java.lang.reflect.Executable;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.net.MalformedURLException;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.ArrayList;
import java.util.List;
import java.util.Optional;

/**
 * vrxctl check-contract: loads the application's classes (never vrxctl's own copies) and reports,
 * per class, every member of the needs table that is missing or of another type, the way the
 * bridge's JNI lookups would meet it, and every one the typed API could not use from Java (a
 * final callback it overrides, a field it reads that is not public).
 */
final class ContractCheck {
    private ContractCheck() {
    }

    static void register(CommandTable table) {
        table.addLocal("check-contract", "--classpath PATH",
                "check an application's MarloDataProc and information classes against what the bridge and the typed API need",
                "vrxctl check-contract --classpath app.jar", ContractCheck::checkContract);
    }

    /** The problems of one class: empty when it meets every need. */
    record Report(String className, boolean optional, boolean found, List<String> problems) {
        Json.Obj json() {
            return Json.object().put("class", className).put("found", found).put("optional", optional)
                    .put("problems", List.copyOf(problems));
        }
    }

    private static void checkContract(Call call) throws CommandFailure {
        String classPath = call.option("--classpath");
        List<Report> reports;
        try (URLClassLoader loader = new URLClassLoader(urls(classPath), ClassLoader.getPlatformClassLoader())) {
            reports = check(ContractNeeds.load(), loader);
        } catch (java.io.IOException e) {
            throw CommandFailure.operation("cannot close the class path: " + e.getMessage());
        }
        long failing = reports.stream().filter(r -> !r.problems().isEmpty()).count();
        call.answer(Json.object().put("classpath", classPath).put("ok", failing == 0)
                .put("classes", reports.stream().map(Report::json).toList()), () -> text(reports));
        if (failing != 0) {
            throw CommandFailure.operation(failing + (failing == 1 ? " class does" : " classes do")
                    + " not meet what the bridge and the typed API need");
        }
    }

    static List<Report> check(List<ContractNeeds.Needs> table, ClassLoader loader) {
        List<Report> reports = new ArrayList<>();
        for (ContractNeeds.Needs needs : table) {
            Optional<Class<?>> type = load(needs.className(), loader);
            List<String> problems = new ArrayList<>();
            if (type.isEmpty() && !needs.optional()) {
                problems.add("class missing");
            }
            type.ifPresent(cls -> problems.addAll(problems(cls, needs)));
            reports.add(new Report(needs.className(), needs.optional(), type.isPresent(), problems));
        }
        return reports;
    }

    /** Reflection needs every class a member's type names: one missing is reported once. */
    private static List<String> problems(Class<?> cls, ContractNeeds.Needs needs) {
        List<String> problems = new ArrayList<>();
        try {
            needs.members().forEach(member -> problem(cls, member).ifPresent(problems::add));
            problems.addAll(ApiAccess.problems(cls, needs));
        } catch (LinkageError e) {
            problems.add("cannot be inspected: " + e);
        }
        return problems;
    }

    private static Optional<String> problem(Class<?> cls, ContractNeeds.Member member) {
        return switch (member.kind()) {
            case FIELD -> fieldProblem(cls, member);
            case CONSTRUCTOR -> constructorProblem(cls, member);
            case CALLBACK -> methodProblem(cls, member, false);
            case NATIVE -> methodProblem(cls, member, true);
        };
    }

    private static Optional<String> fieldProblem(Class<?> cls, ContractNeeds.Member member) {
        for (Class<?> c = cls; c != null; c = c.getSuperclass()) {
            for (Field field : c.getDeclaredFields()) {
                if (!field.getName().equals(member.name()) || Modifier.isStatic(field.getModifiers())) {
                    continue;
                }
                String found = Descriptors.of(field.getType());
                return found.equals(member.descriptor()) ? Optional.empty()
                        : Optional.of(member.text() + ": declared as " + found);
            }
        }
        return Optional.of(member.text() + ": missing");
    }

    private static Optional<String> constructorProblem(Class<?> cls, ContractNeeds.Member member) {
        for (Constructor<?> constructor : cls.getDeclaredConstructors()) {
            if (Descriptors.of(constructor).equals(member.descriptor())) {
                return Modifier.isAbstract(cls.getModifiers()) ? Optional.of(member.text() + ": the class is abstract")
                        : Optional.empty();
            }
        }
        return Optional.of(member.text() + ": missing");
    }

    /** JNI finds a callback in the class or above it; a native binds only where it is declared. */
    private static Optional<String> methodProblem(Class<?> cls, ContractNeeds.Member member, boolean nativeMethod) {
        List<String> others = new ArrayList<>();
        for (Class<?> c = cls; c != null && (c == cls || !nativeMethod); c = c.getSuperclass()) {
            for (Method method : c.getDeclaredMethods()) {
                if (!method.getName().equals(member.name())) {
                    continue;
                }
                String found = Descriptors.of(method);
                if (!found.equals(member.descriptor())) {
                    others.add(found);
                } else if (Modifier.isStatic(method.getModifiers())) {
                    return Optional.of(member.text() + ": declared static");
                } else if (nativeMethod && !Modifier.isNative(method.getModifiers())) {
                    return Optional.of(member.text() + ": not declared native");
                } else {
                    return Optional.empty();
                }
            }
        }
        return Optional.of(member.text() + (others.isEmpty() ? ": missing" : ": declared as " + String.join(", ", others)));
    }

    private static Optional<Class<?>> load(String name, ClassLoader loader) {
        try {
            return Optional.of(Class.forName(name, false, loader));
        } catch (ClassNotFoundException | LinkageError e) {
            return Optional.empty();
        }
    }

    private static URL[] urls(String classPath) throws CommandFailure {
        List<URL> urls = new ArrayList<>();
        for (String entry : classPath.split(File.pathSeparator)) {
            File file = new File(entry);
            if (!file.exists()) {
                throw CommandFailure.usage("class path entry not found: " + entry);
            }
            try {
                urls.add(file.toURI().toURL());
            } catch (MalformedURLException e) {
                throw CommandFailure.usage("not a class path entry: " + entry);
            }
        }
        return urls.toArray(URL[]::new);
    }

    private static String text(List<Report> reports) {
        StringBuilder text = new StringBuilder();
        for (Report report : reports) {
            String verdict = !report.found() && report.optional() ? "not present (the application may pass another class)"
                    : report.problems().isEmpty() ? "ok" : report.problems().size() + " problem(s)";
            text.append(report.className()).append(": ").append(verdict).append('\n');
            report.problems().forEach(problem -> text.append("  ").append(problem).append('\n'));
        }
        return text.toString();
    }

    /** JNI type descriptors of reflected types and methods. */
    static final class Descriptors {
        private Descriptors() {
        }

        static String of(Class<?> type) {
            if (type.isArray()) {
                return "[" + of(type.getComponentType());
            }
            if (type.isPrimitive()) {
                return switch (type.getName()) {
                    case "int" -> "I";
                    case "long" -> "J";
                    case "short" -> "S";
                    case "byte" -> "B";
                    case "boolean" -> "Z";
                    case "char" -> "C";
                    case "float" -> "F";
                    case "double" -> "D";
                    default -> "V";
                };
            }
            return "L" + type.getName().replace('.', '/') + ";";
        }

        static String of(Executable executable) {
            StringBuilder descriptor = new StringBuilder("(");
            for (Class<?> parameter : executable.getParameterTypes()) {
                descriptor.append(of(parameter));
            }
            descriptor.append(')');
            return descriptor.append(executable instanceof Method method ? of(method.getReturnType()) : "V").toString();
        }
    }
}
