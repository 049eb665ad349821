#include "relvane/data/executive_device_info.h"

// Top frames that the device tree never adopted have no owner but the record.
st_Executive_Output_Info::~st_Executive_Output_Info()
{
    if (Main_Frame_Output && !Main_Frame_Output->parent())
        delete Main_Frame_Output.data();
}

st_Executive_Device_Info::~st_Executive_Device_Info()
{
    if (Main_Frame_Device && !Main_Frame_Device->parent())
        delete Main_Frame_Device.data();
}
