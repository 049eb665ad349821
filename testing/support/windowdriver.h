#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace corvalde::testing {

// A shown tab widget as the driver tells it: its name (#<n> without one),
// its current tab and which of its tabs its user can open (enabled, shown).
struct DrivenTabs
{
    QString name;
    int current = -1;
    QList<bool> openable;
};

// The window driver of a built program a test starts (the plugin of
// windowdriver/windowdriverplugin.cpp, which tells its orders): it notes the
// windows the program shows and clicks, opens menus and reads labels as a
// user does. A child the program starts inherits it and is driven by its own
// file name.
class WindowDriver
{
public:
    // folder: where the orders and notes go; program: the file name of the
    // program to drive ("Varnock", "Nebrix").
    WindowDriver(const QString &folder, const QString &program);

    // Loads the driver into every program started with env, noting in folder.
    static void load(QProcessEnvironment *env, const QString &folder);

    // The program's notes so far, line by line.
    QList<QByteArray> notes() const;
    bool noted(const QByteArray &start) const;
    // Gives the order and returns the first note after it that begins with one
    // of answers; empty when none came within ms.
    QByteArray order(const QByteArray &order, const QList<QByteArray> &answers, int ms);
    // The texts of the shown labels by name; empty when the program did not answer within ms.
    QMap<QString, QString> labels(int ms);
    // The texts of every shown label, named or not, and the lines of every shown read-only
    // text box; empty when the program did not answer within ms.
    QStringList texts(int ms);
    // The shown tab widgets; answered false (and none) when the program did not answer within ms.
    QList<DrivenTabs> tabs(int ms, bool *answered = nullptr);

private:
    QString m_folder;
    QString m_program;
};

} // namespace corvalde::testing
