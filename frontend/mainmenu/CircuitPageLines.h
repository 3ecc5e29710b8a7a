#pragma once

// The texts the circuit page shows of the chosen circuit, made anew whenever the circuit
// changes: its temperature and length and, per class, its lap record's time, holder, the
// holder's nation code and year.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/game/GameEnums.h"
#include "toolkit/CircuitTexts.h"
#include "toolkit/RecordHolders.h"

struct CircuitRecordLine
{
    std::string time;
    std::string holder;
    std::string nation;  // "(code)", empty for none
    std::string year;
};

struct CircuitPageLines
{
    std::string temperature;  // "%d°C"
    std::string length;       // "%dm"
    std::array<CircuitRecordLine, kBikeClassCount> records;
};

CircuitPageLines FormatCircuitPage(const CircuitTextRecord& circuit, int32_t temperatureC,
                                   const RecordHolders& holders);
