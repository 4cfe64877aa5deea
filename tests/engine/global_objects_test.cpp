/*
 * Checks the two global object lookups. FindGlobalObject matches the registry key in any letter
 * case, and IsGlobalObject matches each object's current name. While ReleasingGlobals is set, only
 * IsGlobalObject stops answering.
 */
#include "engine/global_objects.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/object_kinds.h"
#include "engine/registries.h"
#include "program/program_state.h"

namespace pimbley {
namespace {

TEST(GlobalObjectsTest, LookupsIgnoreCaseAndStopDuringTheFinalRelease) {
    ScopedProgramState program;
    EXPECT_FALSE(IsGlobalObject("doctor"));  // no global objects yet
    EXPECT_EQ(FindGlobalObject("doctor"), nullptr);

    auto doctor = std::make_shared<PatientObject>();
    doctor->SetObjectName("doctor");
    program->registries().globalObjects.Add("doctor", doctor);
    EXPECT_EQ(FindGlobalObject("DOCTOR"), doctor);
    EXPECT_TRUE(IsGlobalObject("Doctor"));
    EXPECT_FALSE(IsGlobalObject("nurse"));

    // IsGlobalObject asks the objects for their names, not the list's keys.
    doctor->SetObjectName("nurse");
    EXPECT_TRUE(IsGlobalObject("nurse"));
    EXPECT_FALSE(IsGlobalObject("doctor"));
    EXPECT_EQ(FindGlobalObject("doctor"), doctor);

    // With the release flag set, the name test reports false even for an object that is present,
    // yet the keyed lookup still returns it.
    program->settings.ReleasingGlobals = true;
    EXPECT_FALSE(IsGlobalObject("nurse"));
    EXPECT_EQ(FindGlobalObject("doctor"), doctor);
}

}  // namespace
}  // namespace pimbley
