#pragma once

#include <QString>

namespace corvalde {

// Qt's own texts (standard buttons, file, colour and input dialogs) in the
// program's language, "ru" or "en" (a longer code such as "ru_RU" counts by
// its first part). The catalogue "qtbase_<language>.qm" is taken from the
// "translations" folder beside the program, where a deployed program carries
// it, else from Qt's own translations folder. Replaces what an earlier call
// installed; English needs none. False when the language's catalogue is not
// found: Qt's texts stay English.
bool installQtTranslation(const QString &language);

// The program runs in language (as above): the default locale becomes that
// language's, so that month and weekday names in date boxes and calendars are
// in it, also in the windows already made that have no locale of their own,
// and Qt's own texts follow (installQtTranslation, whose result it returns).
bool setProgramLanguage(const QString &language);

} // namespace corvalde
