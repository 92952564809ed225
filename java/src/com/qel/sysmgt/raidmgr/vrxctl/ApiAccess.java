package com.qel.sysmgt.raidmgr.vrxctl;

import java.lang.reflect.Constructor;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.List;

/**
 * What the typed API needs of a class beside the bridge's lookups, which ignore Java access: its
 * session subclasses MarloDataProc (a public class that is not final, a constructor and fields it
 * can reach, callbacks it can override), and it makes and reads the information objects (public
 * constructors and fields). Members the bridge pass found missing are not reported again.
 */
final class ApiAccess {
    private ApiAccess() {
    }

    static List<String> problems(Class<?> cls, ContractNeeds.Needs needs) {
        List<String> problems = new ArrayList<>();
        boolean extended = needs.api() == ContractNeeds.ApiUse.EXTENDED;
        if (needs.api() == ContractNeeds.ApiUse.NONE) {
            return problems;
        }
        if (extended && (Modifier.isFinal(cls.getModifiers()) || !Modifier.isPublic(cls.getModifiers()))) {
            problems.add("class is " + (Modifier.isFinal(cls.getModifiers()) ? "final" : "not public")
                    + "; the typed API extends it");
        }
        for (ContractNeeds.Member member : needs.members()) {
            int modifiers = modifiers(cls, member);
            if (modifiers < 0) {
                continue;
            }
            boolean reachable = Modifier.isPublic(modifiers) || (extended && Modifier.isProtected(modifiers));
            String access = extended ? "not public or protected" : "not public";
            switch (member.kind()) {
                case CONSTRUCTOR -> {
                    if (!reachable) {
                        problems.add(member.text() + ": " + access + "; the typed API "
                                + (extended ? "extends the class" : "makes the objects"));
                    }
                }
                case CALLBACK -> {
                    if (!reachable || Modifier.isFinal(modifiers)) {
                        problems.add(member.text() + ": " + (reachable ? "final" : access) + "; the typed API overrides it");
                    }
                }
                case FIELD -> {
                    if (!reachable) {
                        problems.add(member.text() + ": " + access + "; the typed API reads it");
                    }
                }
                case NATIVE -> {
                }
            }
        }
        return problems;
    }

    /** The modifiers of the member as the bridge pass found it, or -1 when it is not there as listed. */
    private static int modifiers(Class<?> cls, ContractNeeds.Member member) {
        for (Class<?> c = cls; c != null; c = c.getSuperclass()) {
            switch (member.kind()) {
                case FIELD -> {
                    for (Field field : c.getDeclaredFields()) {
                        if (field.getName().equals(member.name())
                                && ContractCheck.Descriptors.of(field.getType()).equals(member.descriptor())) {
                            return field.getModifiers();
                        }
                    }
                }
                case CALLBACK -> {
                    for (Method method : c.getDeclaredMethods()) {
                        if (method.getName().equals(member.name())
                                && ContractCheck.Descriptors.of(method).equals(member.descriptor())) {
                            return method.getModifiers();
                        }
                    }
                }
                case CONSTRUCTOR -> {
                    for (Constructor<?> constructor : cls.getDeclaredConstructors()) {
                        if (ContractCheck.Descriptors.of(constructor).equals(member.descriptor())) {
                            return constructor.getModifiers();
                        }
                    }
                    return -1;
                }
                case NATIVE -> {
                    return -1;
                }
            }
        }
        return -1;
    }
}
