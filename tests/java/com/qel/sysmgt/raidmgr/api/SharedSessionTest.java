package com.qel.sysmgt.raidmgr.api;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.Callable;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import org.junit.jupiter.api.Test;

/**
 * Two threads share one session: one makes, builds and deletes arrays and polls, the other reads
 * devices and controllers. Each answer must be the object asked for, whole.
 */
class SharedSessionTest extends SimulatorTest {
    private static final int ROUNDS = 40;
    private static final int READS = 1500;

    @Test
    void twoThreadsSharingASessionGetWholeAnswers() throws Exception {
        ExecutorService threads = Executors.newFixedThreadPool(2);
        try {
            Future<List<String>> writer = threads.submit(arraysComeAndGo());
            Future<List<String>> reader = threads.submit(readsOfOneDiskAndController());
            List<String> wrong = new ArrayList<>(writer.get());
            wrong.addAll(reader.get());
            assertEquals(new ArrayList<String>(), wrong);
        } finally {
            threads.shutdownNow();
        }
    }

    private static Callable<List<String>> arraysComeAndGo() {
        return () -> {
            List<String> wrong = new ArrayList<>();
            for (int round = 0; round < ROUNDS; round++) {
                Job build = session.arrays().create(ArraySpec.of(RaidLevel.RAID1, 514, 515));
                session.events().poll();
                RaidArray array = session.arrays().get(build.tag());
                if (!array.disks().equals(List.of(514, 515))) {
                    wrong.add("array " + build.tag() + " has the members " + array.disks());
                }
                session.arrays().delete(build.tag());
            }
            return wrong;
        };
    }

    private static Callable<List<String>> readsOfOneDiskAndController() {
        return () -> {
            List<String> wrong = new ArrayList<>();
            for (int read = 0; read < READS; read++) {
                Device disk = session.devices().get(516);
                if (disk.tag() != 516 || !"Free disk 3".equals(disk.name())) {
                    wrong.add("asked for 516, got " + disk.tag() + " \"" + disk.name() + "\"");
                }
                Controller controller = session.controllers().get(256);
                if (controller.tag() != 256 || controller.buses().size() != 4) {
                    wrong.add("asked for 256, got " + controller.tag() + " with " + controller.buses().size() + " buses");
                }
            }
            return wrong;
        };
    }
}
