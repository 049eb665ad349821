#pragma once

namespace cc {

// The coordinator's waits; tests set them shorter.
struct CoordinatorTimings
{
    int restartSurveyDelay = 5000;   // ms after a restart answer
    int resumeDelay = 5500;          // ms after firmware loading ended (resumeTimer)
    int restartRefreshDelay = 8000;  // ms after a user's restart
    int loadingModeDelay = 1000;     // ms after a restart into the boot loader
    int soleLoaderDelay = 1000;      // ms after the boot transfer began
};

} // namespace cc
