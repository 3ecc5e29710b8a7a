#pragma once

// The rider the settings choose, as the main menu's pages show him. Main thread only.

struct RiderProfile;

// The profiles of the settings' class, for the pages that show its riders.
void LoadClassRiders();
const RiderProfile& ChosenProfile();
// His shown name and the third line of his profile, top left on every page but the circuit
// information.
void DrawChosenRiderName();
