// The fixture of the JNI suites: a registry file that points the bridge at the simulator, a
// freshly reset simulator, and a MarloDataProc to call through.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine_messages.h"
#include "jvm.h"
#include "registry_file.h"
#include "simulator_control.h"

namespace vrxtest {

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry_.emplace(RegistryFile::SimulatorDirectory());
        sim().Reset();
    }
    void TearDown() override { ExpectNoException(); }

    // nInit (tracing on unless asked otherwise) and nConnect; the log and the records start empty.
    void StartConnected(bool trace = true) {
        ASSERT_EQ(proc_.Init(trace), 0);
        ASSERT_TRUE(proc_.Connect());
        proc_.ClearRecords();
        sim().ClearLog();
    }

    // The default hot spare (object 266 over disk 262) takes the place of a failed member of array
    // 384: a test of an array that stays degraded removes it first, through the bridge.
    void RemoveDefaultSpare() {
        const jlongArray spares = NewLongs({1, 262});
        EXPECT_EQ(proc_.Int("nRemoveGlobalSpares", "(I[J)I", 0, spares), 0);
        Env()->DeleteLocalRef(spares);
        proc_.ClearRecords();
        sim().ClearLog();
    }

    static const Simulator& sim() { return Simulator::Get(); }
    RegistryFile& registry() { return *registry_; }
    Proc& proc() { return proc_; }

    bool HasTrace(const std::string& text) const {
        for (const std::string& trace : proc_.Traces()) {
            if (trace == text) return true;
        }
        return false;
    }

private:
    std::optional<RegistryFile> registry_;
    Proc proc_;
};

}  // namespace vrxtest
