#pragma once

// The circuit page: the chosen circuit's picture, title, conditions and its three lap records
// with their holders. Main thread only.

#include <cstdint>

#include "frontend/mainmenu/CircuitPageLines.h"
#include "frontend/mainmenu/MainMenuContext.h"

struct Texture;

class CircuitPage
{
public:
    explicit CircuitPage(MainMenuContext& context) : context_(context) {}

    // The record holders' names, read once a visit.
    void ReadRecordHolders() { recordHolders_.Read(); }
    void LoadPicture();
    void FreePicture();

    // The settings' circuit: its grip, its lines and its picture, and its nation's flag.
    void ShowCircuit();
    // The next or previous circuit, round, with its conditions rolled afresh.
    void StepCircuit(int32_t delta);
    // The weather chosen anew: the temperature rolled for it.
    void ShowWeather();
    void DrawCircuitPage() const;

private:
    // The lines of the settings' circuit as the settings stand.
    void FormatLines(const CircuitTextRecord& record);

    MainMenuContext& context_;
    Texture* picture_ = nullptr;
    CircuitPageLines lines_;
    RecordHolders recordHolders_;
};
