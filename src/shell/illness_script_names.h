/*
 * Lists the base names, without any suffix, of the illness scripts that have difficulty variants.
 * SelectIllnessScripts appends "safemode.txt" or "normalmode.txt" directly, with no separator, to
 * find the variant it reads, and ".txt" to name the file it replaces. For example, in normal mode
 * "MilkBobblerpatientillnessstate" is read from MilkBobblerpatientillnessstatenormalmode.txt and
 * written to MilkBobblerpatientillnessstate.txt.
 */
#pragma once
// The illness scripts that come in two variants: an easier one ("safemode") and
// a normal one ("normalmode"), installed over the base file at each start.
// Plain data, shared with the demo content generator.
#include <array>
#include <string_view>

namespace pimbley {

// The size must be raised with each added name, since more initializers than the size do not
// compile; a size above the count would leave empty names at the end, and SelectIllnessScripts
// would look up a variant for those too.
inline constexpr std::array<std::string_view, 38> kIllnessScriptBaseNames = {
    "WaterBottleBobblerpatientillnessstate",
    "WaterBacteriaFilterFactoryShooterpatientillnessstate",
    "DirtFilterFactoryBlinkerpatientsecondtolastillnessstate",
    "RocketPackBlinkerpatientillnessstate",
    "SolarPowerBoosterFactoryBobblerpatientillnessstate",
    "ParachuteFactoryShooterpatientsecondtolastillnessstate",
    "HydrogenBobblerpatientillnessstate",
    "ChlorineFactoryErrorShooterpatientillnessstate",
    "HydroxideFactoryShooterpatientsecondtolastillnessstate",
    "WaterVaporBobblerpatientillnessstate",
    "LiquidFactoryBlinkerpatientillnessstate",
    "SolidFactoryBlinkerpatientsecondtolastillnessstate",
    "BrickShooterpatientillnessstate",
    "IronFactoryBobblerpatientillnessstate",
    "SteelFactoryBobblerpatientsecondtolastillnessstate",
    "MilkBobblerpatientillnessstate",
    "SmogFilterFactoryErrorShooterpatientillnessstate",
    "PasteurizationFilterFactoryShooterpatientsecondtolastillnessstate",
    "AirBobblerpatientillnessstate",
    "SmogFilterFactoryShooterpatientillnessstate",
    "ChemicalFilterFactoryBlinkerpatientsecondtolastillnessstate",
    "SodiumBobblerpatientillnessstate",
    "HydroxideFactoryErrorShooterpatientillnessstate",
    "ChlorineFactoryShooterpatientsecondtolastillnessstate",
    "BlueDNAFactoryBobblerpatientillnessstate",
    "ParticleAcceleratorFactoryErrorShooterpatientillnessstate",
    "RedDNAFactoryBlinkerpatientillnessstate",
    "FlowerMixerFactoryShooterpatientsecondtolastillnessstate",
    "AtomBobblerpatientillnessstate",
    "ParticleAcceleratorFactoryShooterpatientillnessstate",
    "SplitAtomFactoryShooterpatientsecondtolastillnessstate",
    "LotionBlinkerpatientillnessstate",
    "ChemicalFilterFactoryErrorBlinkerpatientillnessstate",
    "UVProtectionFactoryShooterpatientsecondtolastillnessstate",
    "LegsFactoryBobblerpatientillnessstate",
    "BodyFactoryShooterpatientillnessstate",
    "ArmsFactoryShooterpatientillnessstate",
    "MaskFactoryBlinkerpatientsecondtolastillnessstate",
};

}  // namespace pimbley
