#pragma once

// Registers Relvane's picture bundle (":/icons/..."). The bundle is compiled into the
// static library, so whoever uses the library calls this once before the first window;
// further calls do nothing.
void Init_Relvane_Resources();
