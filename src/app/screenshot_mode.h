#pragma once
#include <QString>

class CQuorvelApp;

struct ScreenshotOptions {
    int population = 25;
    // The statistics and brain windows open, the fittest animat selected.
    bool observe = false;
    // What the picture shows besides: "family-tree" or "population" (that
    // window alone), "selection" (the fittest animat selected and ringed),
    // "fit" (Zoom to Fit first, the fittest ringed); empty for the main
    // window as it is.
    QString show;
    // Draw Nothing while the cycles run (long runs), the whole world drawn
    // at the end.
    bool drawNothing = false;
};

// Runs a new world for a number of cycles, saves a picture of the main
// window and ends; the exit status is 0 when the picture was saved.
int RunScreenshotMode(CQuorvelApp& app, const QString& pngPath, int cycles,
                      const ScreenshotOptions& options = ScreenshotOptions{});
