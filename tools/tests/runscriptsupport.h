#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <functional>

#include "common/serialports.h"
#include "testing/support/childprocess.h"

// What the run-script tests share: the process table and the tree's state.

// Processes of this user whose command line or working folder match.
inline QList<qint64> processes(const std::function<bool(const QStringList &cmdline, const QString &cwd)> &match)
{
    QList<qint64> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QByteArray raw = file.readAll();
        if (raw.endsWith('\0'))
            raw.chop(1);
        QStringList cmdline;
        const QList<QByteArray> parts = raw.split('\0');
        for (const QByteArray &part : parts)
            cmdline.append(QString::fromLocal8Bit(part));
        const QString cwd = QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).symLinkTarget();
        if (!raw.isEmpty() && match(cmdline, cwd))
            found.append(pid);
    }
    return found;
}

// "git status --porcelain" of the tree; empty where the tree is no git work tree.
inline QByteArray gitStatus(const QString &tree)
{
    corvalde::testing::ChildProcess git;
    git.setWorkingDirectory(tree);
    git.start(QStringLiteral("git"), {QStringLiteral("status"), QStringLiteral("--porcelain")});
    if (!git.waitForFinished(10000) || git.exitCode() != 0)
        return QByteArray();
    return git.readAllStandardOutput();
}

// Why the run script cannot be run as a user runs it here; empty when it can.
inline const char *runScriptUnsupported()
{
#ifndef Q_OS_LINUX
    return "the run script and the process table are those of Linux";
#else
    if (QStandardPaths::findExecutable(QStringLiteral("setsid")).isEmpty())
        return "setsid is needed to give the script a process group of its own";
    return nullptr;
#endif
}

// The environment of a script run against an already built tree: nothing is installed or built.
inline QProcessEnvironment scriptEnvironment(const QString &built)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVALDE_BUILT"), built);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QLatin1String(corvalde::kExtraPortsVariable));
    env.remove(QStringLiteral("CORVALDE_SIM_RECORD"));
    return env;
}

// env with the locale variables named (NAME=value) and no others: LANG,
// LANGUAGE and every LC_* of env removed first.
inline QProcessEnvironment localeEnvironment(QProcessEnvironment env, const QStringList &variables)
{
    for (const QString &name : env.keys()) {
        if (name == QLatin1String("LANG") || name == QLatin1String("LANGUAGE") || name.startsWith(QLatin1String("LC_")))
            env.remove(name);
    }
    for (const QString &variable : variables)
        env.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    return env;
}
