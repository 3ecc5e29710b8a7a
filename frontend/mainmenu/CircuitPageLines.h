#pragma once

// The texts the circuit page shows of the chosen circuit, made anew whenever the circuit
// changes: its temperature and length and, per class, its lap record's time, holder, the
// holder's nation code and year. The holders are riders of their class's rider file.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/game/GameEnums.h"
#include "toolkit/CircuitTexts.h"

struct RecordHolder
{
    std::string name;
    int32_t nation = -1;
};

// Every class's riders by number; a class whose rider file cannot be read has none.
class RecordHolders
{
public:
    void Read();
    // Nobody for a rider the class does not have.
    RecordHolder Of(size_t bikeClass, int32_t rider) const;

private:
    std::array<std::vector<RecordHolder>, kBikeClassCount> riders_;
};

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
