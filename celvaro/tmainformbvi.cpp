// The main window's start of the indication-unit test.
#include "celvaro/tmainform.h"

void TMainForm::submnuTestBVIClick()
{
}
