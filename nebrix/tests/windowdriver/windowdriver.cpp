// A generic Qt plugin the process tests load into the built program
// (QT_QPA_GENERIC_PLUGINS=nebrixwindowdriver:<folder>, the plugins' folder in
// QT_PLUGIN_PATH). It notes in <folder>/driver.log every window shown
// ("shown <class> <title>") and, whenever <folder>/click appears, clicks the
// button named in it ("clicked <name>", or "cannot-click <name>" when no shown
// and enabled button has that name) and removes the file.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGenericPlugin>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kPollMs = 50;

class WindowDriver : public QObject
{
public:
    explicit WindowDriver(const QString &folder) : m_folder(folder)
    {
        // Made while the application is being built, before any window.
        QCoreApplication::instance()->installEventFilter(this);
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &WindowDriver::poll);
        timer->start(kPollMs);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *w = qobject_cast<QWidget *>(watched);
            if (w && w->isWindow())
                note("shown " + QByteArray(w->metaObject()->className()) + ' ' + w->windowTitle().toUtf8());
        }
        return false;
    }

private:
    void note(const QByteArray &line)
    {
        QFile log(QDir(m_folder).filePath(QStringLiteral("driver.log")));
        if (log.open(QIODevice::WriteOnly | QIODevice::Append))
            log.write(line + '\n');
    }

    void poll()
    {
        QFile order(QDir(m_folder).filePath(QStringLiteral("click")));
        if (!order.exists() || !order.open(QIODevice::ReadOnly))
            return;
        const QString name = QString::fromUtf8(order.readAll().trimmed());
        order.close();
        order.remove();
        for (QWidget *top : QApplication::topLevelWidgets()) {
            for (QAbstractButton *b : top->findChildren<QAbstractButton *>(name)) {
                if (b->isVisible() && b->isEnabled() && top->isEnabled()) {
                    note("clicked " + name.toUtf8());
                    b->click();
                    return;
                }
            }
        }
        note("cannot-click " + name.toUtf8());
    }

    QString m_folder;
};

} // namespace

class WindowDriverPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "windowdriver.json")
public:
    QObject *create(const QString &key, const QString &parameters) override
    {
        if (key.compare(QLatin1String("nebrixwindowdriver"), Qt::CaseInsensitive) != 0)
            return nullptr;
        return new WindowDriver(parameters);
    }
};

#include "windowdriver.moc"
