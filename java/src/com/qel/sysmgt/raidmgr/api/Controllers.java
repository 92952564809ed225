package com.qel.sysmgt.raidmgr.api;

import com.velmora.plovo.vrxpm.enjin.IoStats;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * The controllers: reading them with their buses and battery, the audible alarm, the advisory
 * setting, the rebuild rate, battery calibration, pausing I/O and the controllers' I/O counters.
 */
public final class Controllers {
    /** The highest rebuild rate: the engine takes 16 bits. */
    public static final int MOST_REBUILD_RATE = 0xFFFF;
    private static final int CALIBRATION_START = 1;
    private static final int CALIBRATION_CANCEL = 0;

    private final Engine engine;

    Controllers(Engine engine) {
        this.engine = engine;
    }

    /**
     * Every controller.
     *
     * @return the controllers in the engine's order
     * @throws VrxException when the engine cannot list or describe them
     */
    public List<Controller> list() throws VrxException {
        return engine.call(b -> {
            List<Controller> controllers = new ArrayList<Controller>();
            for (int tag : engine.controllerTags()) {
                controllers.add(read(tag));
            }
            return Collections.unmodifiableList(controllers);
        });
    }

    /**
     * One controller.
     *
     * @param tag the controller's tag
     * @return the controller
     * @throws NotFoundException when the tag names no controller
     * @throws VrxException when the engine cannot describe it
     */
    public Controller get(int tag) throws VrxException {
        return engine.call(b -> {
            engine.requireController(tag);
            return read(tag);
        });
    }

    /** The controller, its buses, and its battery only when this call reported one. */
    private Controller read(int tag) throws VrxException {
        return engine.call(b -> {
            engine.require(tag, "cannot read the controller information of " + Text.tag(tag),
                    b.nGetHbaInfo(tag) && b.hbaInfo != null);
            return new Controller(b.hbaInfo, b.busInfo, b.batteryInfo);
        });
    }

    /**
     * Sounds the alarm.
     *
     * @param tag the controller's tag
     * @throws NotFoundException when the tag names no controller
     * @throws RequestRefusedException when the controller has no alarm or it is disabled
     * @throws EngineException when the engine refuses
     * @throws VrxException when the engine cannot describe the controller
     */
    public void soundAlarm(int tag) throws VrxException {
        engine.call(b -> {
            if (alarmOf(tag) == AlarmState.DISABLED) {
                throw new RequestRefusedException(tag, "the alarm of controller " + Text.tag(tag)
                        + " is disabled: enable it to sound it");
            }
            engine.requireSuccess(tag, "cannot sound the alarm of controller " + Text.tag(tag), b.nAlarmOnOff(tag, 1));
            return null;
        });
    }

    /**
     * Silences the alarm.
     *
     * @param tag the controller's tag
     * @throws NotFoundException when the tag names no controller
     * @throws RequestRefusedException when the controller has no alarm
     * @throws EngineException when the engine refuses
     * @throws VrxException when the engine cannot describe the controller
     */
    public void silenceAlarm(int tag) throws VrxException {
        engine.call(b -> {
            alarmOf(tag);
            engine.requireSuccess(tag, "cannot silence the alarm of controller " + Text.tag(tag), b.nAlarmOnOff(tag, 0));
            return null;
        });
    }

    /**
     * Enables or disables the alarm in the controller's settings (disabling also silences it).
     *
     * @param tag the controller's tag
     * @param enabled true to enable it
     * @throws NotFoundException when the tag names no controller
     * @throws RequestRefusedException when the controller has no alarm
     * @throws EngineException when the engine refuses
     * @throws VrxException when the engine cannot describe the controller
     */
    public void setAlarmEnabled(int tag, boolean enabled) throws VrxException {
        engine.call(b -> {
            alarmOf(tag);
            engine.requireSuccess(tag, "cannot " + (enabled ? "enable" : "disable") + " the alarm of controller "
                    + Text.tag(tag), b.nAlarmEnableDisable(tag, enabled ? 1 : 0));
            return null;
        });
    }

    /** The alarm of a controller that has one. */
    private AlarmState alarmOf(int tag) throws VrxException {
        AlarmState alarm = get(tag).alarm();
        if (alarm == AlarmState.NONE) {
            throw new RequestRefusedException(tag, "controller " + Text.tag(tag) + " has no alarm");
        }
        return alarm;
    }

    /**
     * Switches the controller's advisory setting.
     *
     * @param tag the controller's tag
     * @param on true to switch it on
     * @throws NotFoundException when the tag names no controller
     * @throws EngineException when the engine refuses
     * @throws VrxException when the engine cannot list the controllers
     */
    public void setAdvisory(int tag, boolean on) throws VrxException {
        engine.call(b -> {
            engine.requireController(tag);
            engine.requireSuccess(tag, "cannot switch the advisory setting of controller " + Text.tag(tag),
                    b.nSetAdvisoryOnOff(tag, on ? 1 : 0));
            return null;
        });
    }

    /**
     * The rebuild rate.
     *
     * @param tag the controller's tag
     * @return 0 to 65535
     * @throws NotFoundException when the tag names no controller
     * @throws EngineException when the engine cannot tell
     * @throws VrxException when the engine cannot list the controllers
     */
    public int rebuildRate(int tag) throws VrxException {
        return engine.call(b -> {
            engine.requireController(tag);
            int rate = b.nGetRate(tag);
            engine.require(tag, "cannot read the rebuild rate of controller " + Text.tag(tag), rate >= 0);
            return rate;
        });
    }

    /**
     * Sets the rebuild rate.
     *
     * @param tag the controller's tag
     * @param rate 0 to 65535
     * @throws RequestRefusedException when the rate is out of range
     * @throws NotFoundException when the tag names no controller
     * @throws EngineException when the engine refuses
     * @throws VrxException when the engine cannot list the controllers
     */
    public void setRebuildRate(int tag, int rate) throws VrxException {
        if (rate < 0 || rate > MOST_REBUILD_RATE) {
            throw new RequestRefusedException(tag, "a rebuild rate is 0 to " + MOST_REBUILD_RATE + "; got " + rate);
        }
        engine.call(b -> {
            engine.requireController(tag);
            engine.requireSuccess(tag, "cannot set the rebuild rate of controller " + Text.tag(tag), b.nSetRate(tag, rate));
            return null;
        });
    }

    /**
     * Starts a calibration of the controller's battery.
     *
     * @param tag the controller's tag
     * @return the job of the calibration (the engine reports no percentage for it)
     * @throws NotFoundException when the tag names no controller
     * @throws RequestRefusedException when the controller reports no battery
     * @throws EngineException when the engine refuses (a calibration runs)
     * @throws VrxException when the engine cannot describe the controller
     */
    public Job calibrateBattery(int tag) throws VrxException {
        return engine.call(b -> {
            batteryOf(tag);
            engine.requireSuccess(tag, "cannot start the battery calibration of controller " + Text.tag(tag),
                    b.nCalibrateBattery(tag, CALIBRATION_START));
            return calibrationJob(tag);
        });
    }

    /**
     * Follows the battery calibration that runs on a controller now (one started by another
     * session or process).
     *
     * @param tag the controller's tag
     * @return the job of the calibration
     * @throws NotFoundException when the tag names no controller
     * @throws RequestRefusedException when the controller reports no battery, or no calibration runs
     * @throws VrxException when the engine cannot describe the controller
     */
    public Job calibrationTask(int tag) throws VrxException {
        return engine.call(b -> {
            requireCalibration(tag);
            return calibrationJob(tag);
        });
    }

    private Job calibrationJob(int tag) {
        return new Job(tag, TaskKind.BATTERY_CALIBRATION,
                () -> calibrating(tag) ? Progress.runningWithoutPercent() : Progress.finished());
    }

    /**
     * Cancels the battery calibration that runs.
     *
     * @param tag the controller's tag
     * @throws NotFoundException when the tag names no controller
     * @throws RequestRefusedException when the controller reports no battery, or no calibration runs
     * @throws EngineException when the engine refuses
     * @throws VrxException when the engine cannot describe the controller
     */
    public void cancelBatteryCalibration(int tag) throws VrxException {
        engine.call(b -> {
            requireCalibration(tag);
            engine.requireSuccess(tag, "cannot cancel the battery calibration of controller " + Text.tag(tag),
                    b.nCalibrateBattery(tag, CALIBRATION_CANCEL));
            return null;
        });
    }

    private void requireCalibration(int tag) throws VrxException {
        if (!calibrating(tag)) {
            throw new RequestRefusedException(tag, "no battery calibration runs on controller " + Text.tag(tag));
        }
    }

    private boolean calibrating(int tag) throws VrxException {
        return batteryOf(tag).state() == Controller.BatteryState.CALIBRATING;
    }

    private Controller.Battery batteryOf(int tag) throws VrxException {
        Controller controller = get(tag);
        if (!controller.hasBattery()) {
            throw new RequestRefusedException(tag, "controller " + Text.tag(tag) + " reports no battery");
        }
        return controller.battery();
    }

    /**
     * Pauses the I/O of a controller.
     *
     * @param tag the controller's tag, or that of any object on it
     * @throws NotFoundException when the tag names no object
     * @throws EngineException when the engine refuses
     * @throws VrxException when the engine cannot describe the object
     */
    public void pauseIo(int tag) throws VrxException {
        engine.call(b -> {
            requireObject(tag);
            engine.require(tag, "cannot pause the I/O of " + Text.tag(tag), b.nPauseIO(tag, 0));
            return null;
        });
    }

    /**
     * Resumes the I/O of a controller.
     *
     * @param tag the controller's tag, or that of any object on it
     * @throws NotFoundException when the tag names no object
     * @throws EngineException when the engine refuses
     * @throws VrxException when the engine cannot describe the object
     */
    public void resumeIo(int tag) throws VrxException {
        engine.call(b -> {
            requireObject(tag);
            engine.require(tag, "cannot resume the I/O of " + Text.tag(tag), b.nResumeIO(tag, 0));
            return null;
        });
    }

    private void requireObject(int tag) throws VrxException {
        if (engine.kindOf(tag) == ObjectKind.NONE) {
            throw Engine.notFound(tag, ObjectKind.NONE);
        }
    }

    /**
     * The controller's I/O counters.
     *
     * @param tag the controller's tag
     * @return the controller counters
     * @throws NotFoundException when the tag names no controller
     * @throws EngineException when the engine cannot read them
     * @throws VrxException when the engine cannot list the controllers
     */
    public IoStatistics statistics(int tag) throws VrxException {
        return engine.call(b -> {
            engine.requireController(tag);
            IoStats stats = new IoStats();
            engine.require(tag, "cannot read the I/O counters of controller " + Text.tag(tag),
                    b.nGetHBAIoStats(tag, 0, stats));
            return IoStatistics.of(tag, true, stats);
        });
    }

    /**
     * Sets the controller's I/O counters back to zero.
     *
     * @param tag the controller's tag
     * @throws NotFoundException when the tag names no controller
     * @throws EngineException when the engine refuses
     * @throws VrxException when the engine cannot list the controllers
     */
    public void clearStatistics(int tag) throws VrxException {
        engine.call(b -> {
            engine.requireController(tag);
            engine.require(tag, "cannot clear the I/O counters of controller " + Text.tag(tag),
                    b.nClearHBAIoStats(tag, 0));
            return null;
        });
    }
}
