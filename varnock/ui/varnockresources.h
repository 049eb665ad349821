#pragma once

// Makes the windows' images (":/icons/res/…", ":/background/res/…") available;
// safe to call more than once.
void initVarnockResources();
// The program's default font: the Windows dialog font the forms were drawn
// with, through its twin where it is missing. After the application exists.
void setVarnockApplicationFont();
