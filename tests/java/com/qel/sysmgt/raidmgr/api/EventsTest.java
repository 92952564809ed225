package com.qel.sysmgt.raidmgr.api;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;

/** The poll's typed events and the controllers' event logs. */
class EventsTest extends SimulatorTest {
    private static final int MOST_POLLS = 200;

    @Test
    void thePollReportsStatesOnceAndTasksUntilTheyEnd() throws VrxException {
        List<PollEvent> first = session.events().poll();
        assertEquals(1, first.size(), "384 once, though the bridge reports it twice: " + first);
        PollEvent.StateChange initial = (PollEvent.StateChange) first.get(0);
        assertEquals(384, initial.tag());
        assertTrue(initial.isFirstReport());
        assertEquals(DeviceState.OPTIMAL, initial.state());
        assertEquals(0, session.events().poll().size(), "nothing new");

        session.arrays().verify(384);
        List<Integer> percents = new ArrayList<>();
        PollEvent last = null;
        for (int poll = 0; poll < MOST_POLLS && !(last instanceof PollEvent.TaskEnded); poll++) {
            for (PollEvent event : session.events().poll()) {
                if (event instanceof PollEvent.TaskUpdate) {
                    TaskProgress task = ((PollEvent.TaskUpdate) event).progress();
                    assertEquals(TaskKind.VERIFY, task.kind());
                    percents.add(task.percent());
                }
                last = event;
            }
        }
        assertEquals(PollEvent.Kind.TASK_ENDED, last.kind(), "the verify ends, and the state it leaves is no news");
        assertEquals(TaskKind.VERIFY, ((PollEvent.TaskEnded) last).task());
        assertTrue(percents.size() > 1 && percents.get(percents.size() - 1) > percents.get(0), percents.toString());

        session.arrays().removeSpares(262);
        session.devices().fail(260);
        PollEvent.StateChange degraded = (PollEvent.StateChange) session.events().poll().get(0);
        assertEquals(DeviceState.DEGRADED, degraded.state());
        assertEquals(DeviceState.OPTIMAL, degraded.previousState());
    }

    @Test
    void aFailedPollNamesTheStatus() {
        SimulatedEngine.fault("message=26 status=0x80000101");
        failsWith("UNKNOWN_MESSAGE", () -> session.events().poll());
    }

    @Test
    void theLogIsReadOnwardsAndDecoded() throws VrxException {
        LogCursor cursor = session.events().log(256);
        List<LogRecord> start = cursor.read();
        LogRecord configuration = start.get(0);
        assertEquals(LogEventType.CONFIGURATION, configuration.eventType());
        assertEquals("VRXSIM VRX-4100 RAID 3.7A-1022", configuration.text());
        assertFalse(configuration.hasEvent());
        LogRecord spare = start.get(start.size() - 1);
        assertEquals(LogEventType.NOTE, spare.eventType());
        assertEquals(262, spare.tag());
        assertEquals("Hot spare assigned", spare.text());
        assertEquals(4, spare.sequence());
        assertArrayEquals(new byte[] {0, 2, 0}, new byte[] {spare.raw()[0], spare.raw()[1], spare.raw()[2]},
                "raw: the low byte of 256, the type, the category");
        assertEquals(0, cursor.read().size(), "nothing new");

        long position = cursor.position();
        session.devices().fail(260);
        List<LogRecord> news = cursor.read();
        assertEquals(LogEventType.DEVICE_STATE, news.get(0).eventType());
        assertEquals(LogCategory.DEVICE, news.get(0).category());
        assertEquals(260, news.get(0).tag());
        assertTrue(news.get(0).sequence() > spare.sequence());
        assertTrue(news.get(0).timeMillis() > 0);
        List<LogRecord> again = session.events().log(256, position).read();
        assertEquals(news.size(), again.size(), "a cursor at a kept position reads the same records");
        assertEquals(news.get(0).text(), again.get(0).text());

        fails(NotFoundException.class, "257 is a disk, not a controller", () -> session.events().log(257));
        long end = cursor.position();
        assertEquals(0, session.events().log(256, end).read().size(), "the end is a record's start");
        for (long inside : new long[] {end - 1, end + 1000}) {
            fails(RequestRefusedException.class, "position " + inside + " is no record's start in the log of 256 (it ends at "
                    + end + ")", () -> session.events().log(256, inside).read());
        }
    }
}
