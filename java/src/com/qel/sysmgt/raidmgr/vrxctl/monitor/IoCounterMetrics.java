package com.qel.sysmgt.raidmgr.vrxctl.monitor;

import com.qel.sysmgt.raidmgr.api.IoStatistics;
import java.util.List;

/**
 * The engine's I/O counters as metrics: one row for each counter of the device and controller
 * records (the transfer size histograms as one metric each, with the size as a label), named as
 * Prometheus asks. Counts of commands, blocks and events are counters; the controller's cache
 * occupancy and bad blocks are gauges.
 */
final class IoCounterMetrics {
    /** One counter of an engine record and the metric it becomes. */
    record Row(String counter, String metric, Exposition.Type type, String help) {
    }

    /** A transfer size histogram: its counters' prefix and the metric it becomes. */
    record Histogram(String prefix, String metric, String help) {
    }

    /** The size label of each bin of a histogram, in the order IoStatistics.sizeHistogram gives the bins. */
    private static final List<String> SIZE_BINS = List.of("1k", "2k", "4k", "8k", "16k", "32k", "64k", "128k", "256k",
            "512k", "1M", "over_1M");

    static final List<Row> DEVICE = List.of(
            counter("read_cmds", "vrx_device_read_commands_total", "Read commands from the host."),
            counter("read_notCached", "vrx_device_read_uncached_commands_total",
                    "Read commands not served through the cache."),
            counter("read_lookAheadCmds", "vrx_device_read_lookahead_commands_total", "Look-ahead read commands."),
            counter("read_lookAheadBlks", "vrx_device_read_lookahead_blocks_total", "Blocks read ahead."),
            counter("read_lookAheadHits", "vrx_device_read_lookahead_hits_total", "Reads served by blocks read ahead."),
            counter("read_blksMissed", "vrx_device_read_cache_missed_blocks_total", "Blocks read that missed the cache."),
            counter("read_blksHit", "vrx_device_read_cache_hit_blocks_total", "Blocks read from the cache."),
            counter("read_seqLAblks", "vrx_device_read_sequential_lookahead_blocks_total",
                    "Blocks read ahead for sequential reads."),
            counter("read_seqLAhits", "vrx_device_read_sequential_lookahead_hits_total",
                    "Sequential reads served by blocks read ahead."),
            counter("write_cmds", "vrx_device_write_commands_total", "Write commands from the host."),
            counter("write_notCached", "vrx_device_write_uncached_commands_total",
                    "Write commands not served through the cache."),
            counter("write_writeThru", "vrx_device_write_through_commands_total", "Writes written through the cache."),
            counter("write_writeArounds", "vrx_device_write_around_commands_total", "Writes written around the cache."),
            counter("write_softErrors", "vrx_device_write_soft_errors_total", "Soft errors of writes."),
            counter("write_blksHit", "vrx_device_write_cache_hit_blocks_total", "Blocks written into the cache."),
            counter("write_idleWrBacks", "vrx_device_write_idle_write_backs_total", "Write-backs made while idle."),
            counter("write_activeWrBacks", "vrx_device_write_active_write_backs_total", "Write-backs made while busy."),
            counter("write_wrBackBlks", "vrx_device_write_back_blocks_total", "Blocks written back from the cache."),
            counter("write_wrCleanBlks", "vrx_device_write_clean_blocks_total", "Cache blocks written clean."),
            counter("disconnects", "vrx_device_disconnects_total", "Disconnects of the device."),
            counter("numPassThru", "vrx_device_pass_through_commands_total", "Commands passed through to the device."),
            counter("numSG", "vrx_device_scatter_gather_commands_total", "Scatter-gather commands."),
            counter("numStripeXing", "vrx_device_stripe_crossings_total", "Transfers that crossed a stripe."),
            counter("phyReadSize_cmds", "vrx_device_physical_read_commands_total", "Reads sent to the disks."),
            counter("phyWriteSize_cmds", "vrx_device_physical_write_commands_total", "Writes sent to the disks."));

    static final List<Histogram> DEVICE_HISTOGRAMS = List.of(
            new Histogram("hostReadSize_", "vrx_device_host_reads_by_size_total",
                    "Reads the host asked for, by transfer size."),
            new Histogram("hostWriteSize_", "vrx_device_host_writes_by_size_total",
                    "Writes the host asked for, by transfer size."),
            new Histogram("phyReadSize_", "vrx_device_physical_reads_by_size_total",
                    "Reads sent to the disks, by transfer size."),
            new Histogram("phyWriteSize_", "vrx_device_physical_writes_by_size_total",
                    "Writes sent to the disks, by transfer size."));

    static final List<Row> CONTROLLER = List.of(
            counter("scsiResets", "vrx_controller_scsi_resets_total", "SCSI bus resets."),
            gauge("totalCacheBlks", "vrx_controller_cache_blocks", "Blocks of the cache."),
            gauge("cachedBlks", "vrx_controller_cache_used_blocks", "Cache blocks holding data."),
            gauge("dirtyBlks", "vrx_controller_cache_dirty_blocks", "Cache blocks not yet written to the disks."),
            gauge("lockedBlks", "vrx_controller_cache_locked_blocks", "Cache blocks locked."),
            counter("unalignedXfrs", "vrx_controller_unaligned_transfers_total", "Transfers not aligned to a block."),
            counter("lookAheadBlks", "vrx_controller_lookahead_blocks_total", "Blocks read ahead."),
            gauge("badBlocks", "vrx_controller_bad_blocks", "Bad blocks found."),
            counter("cmdCount", "vrx_controller_commands_total", "Commands the controller handled."));

    private IoCounterMetrics() {
    }

    private static Row counter(String counter, String metric, String help) {
        return new Row(counter, metric, Exposition.Type.COUNTER, help);
    }

    private static Row gauge(String counter, String metric, String help) {
        return new Row(counter, metric, Exposition.Type.GAUGE, help);
    }

    /** The samples of a device's counters (a disk's or an array's). */
    static void addDevice(Exposition document, Exposition.Labels labels, IoStatistics counters) {
        add(document, labels, counters, DEVICE);
        for (Histogram histogram : DEVICE_HISTOGRAMS) {
            List<Long> counts = counters.sizeHistogram(histogram.prefix());
            for (int bin = 0; bin < SIZE_BINS.size(); bin++) {
                document.counter(histogram.metric(), histogram.help(), labels.and("size", SIZE_BINS.get(bin)),
                        counts.get(bin));
            }
        }
    }

    /** The samples of a controller's counters. */
    static void addController(Exposition document, Exposition.Labels labels, IoStatistics counters) {
        add(document, labels, counters, CONTROLLER);
    }

    private static void add(Exposition document, Exposition.Labels labels, IoStatistics counters, List<Row> rows) {
        for (Row row : rows) {
            document.add(row.metric(), row.type(), row.help(), labels, counters.counter(row.counter()));
        }
    }
}
