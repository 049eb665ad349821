#pragma once

// Makes the windows' images (":/icons/res/…", ":/background/res/…") available;
// safe to call more than once.
void initVarnockResources();
