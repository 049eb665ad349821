#pragma once

#include <QApplication>
#include <QTest>

#include "common/core/localecodec.h"
#include "common/core/logpattern.h"
#include "testing/support/runguard.h"

// Like QTEST_MAIN, but always offscreen, with the suite's debug line pattern
// and the programs' file-name encoding; whatever the test starts ends with it.
#define CORVALDE_TEST_MAIN(TestObject) CORVALDE_PROGRAM_TEST_MAIN(TestObject, [] {})

// The same for a program's windows: start (the program's own start step, such
// as its default font) runs once the application exists, as the program's
// main runs it, before the test object is made.
#define CORVALDE_PROGRAM_TEST_MAIN(TestObject, start)                    \
    int main(int argc, char *argv[])                                     \
    {                                                                    \
        corvalde::testing::guardRun();                                   \
        corvalde::useUtf8WhereLocaleIsAscii();                           \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))              \
            qputenv("QT_QPA_PLATFORM", "offscreen");                     \
        corvalde::installLogPattern();                                   \
        QApplication app(argc, argv);                                    \
        app.setAttribute(Qt::AA_Use96Dpi, true);                         \
        start();                                                         \
        TestObject tc;                                                   \
        QTEST_SET_MAIN_SOURCE_PATH                                       \
        return QTest::qExec(&tc, argc, argv);                            \
    }
