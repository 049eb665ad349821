#pragma once

#include <QString>
#include <QStringList>

// The communicator's four executions by the variant code of its
// identification (DeviceIdent value 1). The names after a read write "PK" in
// Latin letters; the dialog's GSM execution writes "РК" in Cyrillic.
namespace CommunicatorVariants {

constexpr int kGsmPk = 49;
constexpr int kNbIotPk = 50;
constexpr int kGsm = 51;
constexpr int kNbIot = 52;

bool IsVariant(int code);
// The name shown after a read or a file open; "Не верный тип ППКО" for any other code.
QString VariantName(int code);
// The executions without radio: group 1 of the radio loops is not theirs to set.
bool WithoutRadio(int code);

// The dialog's list, in its own order (item 1 is code 51, item 2 code 50).
QStringList DialogItems();
int DialogCode(int item);
QString DialogTypeLabel(int item);

} // namespace CommunicatorVariants
