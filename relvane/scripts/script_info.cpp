/*
 * Replaces a script's whole contents by struct assignment while its identity, the Index and the
 * two row pointers, is saved first and put back, so the shared record keeps its place in the
 * views.
 */
#include "relvane/scripts/script_info.h"

void st_Script_Info::Reset_Values()
{
    const quint8 index = Index;
    QListWidgetItem *const all = Item_All_Scripts;
    QListWidgetItem *const activated = Item_Activated_Scripts;
    *this = st_Script_Info();
    Index = index;
    Item_All_Scripts = all;
    Item_Activated_Scripts = activated;
}

void st_Script_Info::Assign_Values(const st_Script_Info &other)
{
    if (&other == this)
        return;
    const quint8 index = Index;
    QListWidgetItem *const all = Item_All_Scripts;
    QListWidgetItem *const activated = Item_Activated_Scripts;
    *this = other;
    Index = index;
    Item_All_Scripts = all;
    Item_Activated_Scripts = activated;
}
