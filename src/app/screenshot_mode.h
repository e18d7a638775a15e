#pragma once
#include <QString>

class CQuorvelApp;

// Runs a new world for a number of cycles, saves a picture of the main
// window and ends; the exit status is 0 when the picture was saved.
int RunScreenshotMode(CQuorvelApp& app, const QString& pngPath, int cycles);
