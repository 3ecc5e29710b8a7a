/*
 * Holds one table of the set-up screen's words for each language, looked up by
 * `ToIndex(language)`. The format strings take one integer and write a literal percent sign.
 */
#include "setup/SetupTexts.h"

namespace
{
// The entries are in `ToIndex` order: the German entry at 0, the English one at 1.
constexpr std::array<SetupTexts, kLanguageCount> kTexts = {{
    {
        .tyreCategory = {"slick", "intermediate", "regen"},
        .brakeCharacteristic = {"dynamisch", "normal", "tr\xE4ge/hart"},
        .coolingOpen = "%d%% offen",
        .coolingLabel = "K\xFChlung %d%%",
        .suspension = {"sehr weich", "weich", "mittel", "hart", "sehr hart"},
        .gearing = {"kurz", "normal", "lang"},
        .loadTitle = "Setup Laden",
        .saveTitle = "Setup Sichern",
        .airLabels = {"Luftdruck", "Lufttemperatur", "Luftfeuchtigkeit"},
        .powerAxis = "KW",
        .revsAxis = "U/min in tsd",
    },
    {
        .tyreCategory = {"slick", "intermediate", "wet"},
        .brakeCharacteristic = {"dynamic", "normal", "sluggish"},
        .coolingOpen = "%d%% open",
        .coolingLabel = "Cooling %d%%",
        .suspension = {"very soft", "soft", "medium", "hard", "very hard"},
        .gearing = {"short", "normal", "long"},
        .loadTitle = "Load Setup",
        .saveTitle = "Save Setup",
        .airLabels = {"Air Pressure", "Temperature", "Humidity"},
        .powerAxis = "kW",
        .revsAxis = "rpm x 1000",
    },
}};
}  // namespace

const SetupTexts& SetupTextsOf(Language language)
{
    // Any index past the table falls back to entry 0, so a language without its own entry gets the
    // German words.
    return kTexts[ToIndex(language) < kLanguageCount ? ToIndex(language) : 0];
}
