#include "frontend/mainmenu/CircuitPageLines.h"

#include "core/util/FormatRaceTime.h"
#include "frontend/mainmenu/RiderCareer.h"
#include "race/RiderProfileFile.h"
#include "toolkit/NationTables.h"

void RecordHolders::Read()
{
    for (size_t bikeClass = 0; bikeClass < kBikeClassCount; ++bikeClass)
    {
        std::vector<RecordHolder>& riders = riders_[bikeClass];
        riders.clear();
        std::array<RiderProfile, kRiderCount> profiles;
        const int count = ReadRiderProfiles(static_cast<BikeClass>(bikeClass), profiles);
        for (int rider = 0; rider < count; ++rider)
        {
            const RiderProfile& profile = profiles[static_cast<size_t>(rider)];
            riders.push_back({profile.displayNames[bikeClass], ReadRiderCareer(profile).nation});
        }
    }
}

RecordHolder RecordHolders::Of(size_t bikeClass, int32_t rider) const
{
    if (bikeClass >= riders_.size() || rider < 0 ||
        static_cast<size_t>(rider) >= riders_[bikeClass].size())
    {
        return {};
    }
    return riders_[bikeClass][static_cast<size_t>(rider)];
}

CircuitPageLines FormatCircuitPage(const CircuitTextRecord& circuit, int32_t temperatureC,
                                   const RecordHolders& holders)
{
    CircuitPageLines lines;
    lines.temperature = std::to_string(temperatureC) +
                        "\xB0"
                        "C";
    lines.length = std::to_string(circuit.lengthMetres) + "m";
    for (size_t bikeClass = 0; bikeClass < kBikeClassCount; ++bikeClass)
    {
        const CircuitLapRecord& lap = circuit.lapRecords[bikeClass];
        const RecordHolder holder = holders.Of(bikeClass, lap.holder);
        const std::string code = GetNationCode(holder.nation);
        lines.records[bikeClass] = {FormatRaceTime(lap.timeMs).data(), holder.name,
                                    code.empty() ? std::string() : "(" + code + ")",
                                    std::to_string(lap.year)};
    }
    return lines;
}
