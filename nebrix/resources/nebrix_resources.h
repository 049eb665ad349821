#pragma once

// Registers Nebrix's picture bundle (":/icons/..."). The bundle is compiled into
// a static library, so the widgets that show its pictures call this before they
// load one; further calls do nothing.
void initNebrixResources();
