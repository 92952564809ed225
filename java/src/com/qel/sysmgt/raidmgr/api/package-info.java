/**
 * A typed, thread-safe Java API over the bridge's natives, for applications written from now on
 * (Java 8 and later). Open a {@link com.qel.sysmgt.raidmgr.api.Session} once the bridge is loaded,
 * share it between threads, and close it at the end:
 *
 * <pre>{@code
 * System.load("/usr/lib/libvrxbridge.so");
 * try (Session session = Session.open()) {
 *     for (Controller controller : session.controllers().list()) { ... }
 *     Job build = session.arrays().create(ArraySpec.of(RaidLevel.RAID1, 514, 515).named("Mirror"));
 *     build.await(60000);
 * }
 * }</pre>
 *
 * <p>Values ({@link com.qel.sysmgt.raidmgr.api.Controller}, {@link com.qel.sysmgt.raidmgr.api.Device},
 * {@link com.qel.sysmgt.raidmgr.api.RaidArray}, {@link com.qel.sysmgt.raidmgr.api.Enclosure},
 * {@link com.qel.sysmgt.raidmgr.api.IoStatistics}, {@link com.qel.sysmgt.raidmgr.api.LogRecord}) are
 * immutable snapshots with plain accessors; sizes are in bytes, states are enums with an
 * {@code UNKNOWN} member. Operations check what they can before anything is sent, and every
 * failure is a {@link com.qel.sysmgt.raidmgr.api.VrxException} that names the object and the
 * cause, with the engine status and its name where the engine answered one.
 */
package com.qel.sysmgt.raidmgr.api;
