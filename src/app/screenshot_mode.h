#pragma once
#include <QString>

class CQuorvelApp;

struct ScreenshotOptions {
    int population = 25;
    // The statistics and brain windows open, the fittest animat selected.
    bool observe = false;
};

// Runs a new world for a number of cycles, saves a picture of the main
// window and ends; the exit status is 0 when the picture was saved.
int RunScreenshotMode(CQuorvelApp& app, const QString& pngPath, int cycles,
                      const ScreenshotOptions& options = ScreenshotOptions{});
