#pragma once

// The oval left of the main buttons with the start number of the chosen rider. Main thread
// only.

struct Texture;

class StartNumber
{
public:
    void LoadOval();
    void FreeOval();
    void DrawStartNumber() const;

private:
    Texture* oval_ = nullptr;
};
