#pragma once

#include "sentrel/forms/panelsetup.h"

using CelvaroSetup = PanelSetup;
