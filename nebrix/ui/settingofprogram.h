#pragma once

// The window's record of "Setting.cfg"; its format lives in common/core, which
// the run script's settings tool shares.
#include "common/core/settingofprogram.h"

using corvalde::LanguageOfList;
using corvalde::SettingOfProgram;
