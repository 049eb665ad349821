#pragma once

#include "sentrel/forms/panelsetup.h"

using SentrelSetup = PanelSetup;
