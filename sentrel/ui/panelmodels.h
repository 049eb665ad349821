#pragma once

#include <QString>

// The panel models the configurator knows, by the model code of the panel's
// identification (DeviceIdent value 1).
namespace PanelModels {

constexpr int kFirstCode = 10;
constexpr int kLastCode = 48;

// The model's name for LabelTipPPKO; "Не определен" for a code outside 10..48.
QString ModelName(int code);

// Models without Ethernet whose panel has no PING answer to forbid: the 15
// family (20..25) and the second-version 15 and VOD4 models (41..48).
bool HidesPingBox(int code);

} // namespace PanelModels
