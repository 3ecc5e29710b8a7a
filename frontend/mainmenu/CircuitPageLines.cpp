/*
 * Turns a circuit's text record, the session temperature and the record holders into the strings
 * the circuit page draws, with one record line for each class.
 */
#include "frontend/mainmenu/CircuitPageLines.h"

#include "core/util/FormatRaceTime.h"
#include "frontend/mainmenu/RiderCareer.h"
#include "toolkit/NationTables.h"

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
        const RiderProfile* holder = holders.Of(bikeClass, lap.holder);
        // Without a holder, nation -1 is looked up; an empty code leaves the nation column empty
        // instead of "()".
        const std::string code =
            GetNationCode(holder != nullptr ? ReadRiderCareer(*holder).nation : -1);
        lines.records[bikeClass] = {
            FormatRaceTime(lap.timeMs).data(), holders.NameOf(bikeClass, lap.holder),
            code.empty() ? std::string() : "(" + code + ")", std::to_string(lap.year)};
    }
    return lines;
}
