#pragma once

#include "relvane/data/executive_device_info.h"

// Builds the widgets through which the device tree shows and edits one device or
// one output. Widgets that the tree traces back carry the dynamic properties
// "Address_Device" and (outputs) "Index_Output".
namespace Device_Frames {

// Device set: Main_Frame_Device (no parent) holding Frame_Device with the show-more
// button, "#%1." address label, name label and hidden name editor. The top frame is
// visible only for a device in use.
void Make_Device_Frames(st_Executive_Device_Info &device);

// Output set of one output of the device at address: shown only when visible
// (output Present, device Show_Outputs and In_Use).
void Make_Output_Frames(qint16 address, st_Executive_Output_Info &output, bool visible);

} // namespace Device_Frames
