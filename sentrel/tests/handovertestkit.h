#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include "common/core/processstart.h"
#include "sentrel/forms/tfrmwarning.h"
#include "testing/support/processrunner.h"
#include "testing/support/tempfolder.h"

// The stub radio configurator in a suite folder of the test's own, steered
// through the environment it inherits, with its record read back as lines.
class StubSuite
{
public:
    corvalde::testing::TempFolder suite;
    corvalde::testing::TempFolder work;
    QString recordPath() const { return work.filePath(QStringLiteral("stub-record.txt")); }

    StubSuite()
    {
        qputenv("CORVALDE_STUB_RECORD", recordPath().toLocal8Bit());
        qunsetenv("CORVALDE_STUB_DELAY_MS");
        qunsetenv("CORVALDE_STUB_SEND");
        qunsetenv("CORVALDE_STUB_EXIT");
    }
    ~StubSuite()
    {
        qunsetenv("CORVALDE_STUB_RECORD");
        qunsetenv("CORVALDE_STUB_DELAY_MS");
        qunsetenv("CORVALDE_STUB_SEND");
        qunsetenv("CORVALDE_STUB_EXIT");
    }
    // Installs the stub under a suite program's Windows name ("Tollend.exe").
    bool install(const QString &windowsName, bool executable = true) const
    {
        const QString target = suite.filePath(corvalde::ProcessStart::programFileName(windowsName));
        QFile::remove(target);
        if (!QFile::copy(corvalde::testing::builtProgram(QStringLiteral("corvalde-radio-stub")), target))
            return false;
        QFile::Permissions p = QFile::permissions(target);
        if (!executable)
            p &= ~(QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther);
        return QFile::setPermissions(target, p);
    }
    // The port the stub opens, as Tollend reads it from its current folder.
    void setPort(const QString &port) const { work.writeFile(QStringLiteral("configurator.ini"), port.toLocal8Bit()); }
    QStringList record() const
    {
        return QString::fromUtf8(work.readFile(QStringLiteral("stub-record.txt"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

// Presses "OK" of the restart prompt whenever it is up and keeps its texts.
class PromptAnswerer : public QObject
{
public:
    explicit PromptAnswerer(TfrmWarning *prompt) : m_prompt(prompt)
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            if (!m_prompt->isVisible())
                return;
            texts.append(m_prompt->lblMessages->text());
            modal.append(m_prompt->isModal());
            m_prompt->ButtonOK->click();
        });
        m_timer.start();
    }
    QStringList texts;
    QList<bool> modal;

private:
    TfrmWarning *m_prompt;
    QTimer m_timer;
};
