/*
 * Builds the editor's main window and carries a profile between its folder on disk, the in-memory
 * scheme and the table models the tabs edit. Opening runs from openProfile() through
 * openProfileFolder() to applyGuiScheme(), which fills the models; saving goes back through
 * takeModelData() and a GuiSchemeLoader. Unsaved edits are found by comparison: markSaved() keeps
 * the bytes a save would write, and hasUnsavedChanges() produces them again and compares. Opening,
 * creating and closing first pass confirmDiscard(), so a refused or failed save keeps the current
 * profile open. Window and editor settings live apart from profiles, in a per-user INI file.
 */
#include "schemix/editor/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include "common/core/signalquit.h"
#include "common/ui/designfonts.h"
#include "common/ui/dialogs.h"
#include "common/ui/screenfit.h"
#include "schemix/editor/channelseditor.h"
#include "schemix/editor/channelsmodel.h"
#include "schemix/editor/columnseditor.h"
#include "schemix/editor/columnsmodel.h"
#include "schemix/editor/commandseditor.h"
#include "schemix/editor/commandsmodel.h"
#include "schemix/editor/editormetatypes.h"
#include "schemix/editor/propertieseditor.h"
#include "schemix/editor/propertiesmodel.h"
#include "schemix/editor/propertytablemodel.h"
#include "schemix/editor/tablemodelpropertyschemix.h"
#include "schemix/editor/terminalseditor.h"
#include "schemix/editor/terminalsmodel.h"
#include "schemix/scheme/gui/guischeme.h"
#include "schemix/scheme/gui/guischemeloader.h"
#include "schemix/scheme/jsonserializer.h"
#include "schemix/scheme/schememetatypes.h"

Q_LOGGING_CATEGORY(lcMainWindow, "MainWindow")

namespace cc::gui::kvo {

namespace {
// Read by restoreSettings() and written by saveSettings(); a changed name would leave the values
// users have already stored unread.
const QString kMainWindowGroup = QStringLiteral("main_window");
// Sits at the root of the settings, outside the window group, because the constructor looks it up
// without entering a group.
const QString kLastProfile = QStringLiteral("last_profile");

// Returned through a pointer because QSettings is a QObject and cannot be copied. Organization and
// application names are passed explicitly, so the file location does not depend on
// setSchemixApplicationNames() having run.
std::unique_ptr<QSettings> iniSettings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QString::fromLatin1(kOrganizationName), QString::fromLatin1(kApplicationName));
}

using corvalde::Dialogs;

void showMessage(QWidget *parent, Dialogs::Icon icon, const QString &title, const QString &text)
{
    Dialogs::instance().message(parent, icon, title, text, QMessageBox::Ok);
}

// Gives two spellings of a folder the same text for comparison: "/a/b/../c/" and "/a/c" both
// become "/a/c". It works on the path alone, so the folder need not exist yet; symbolic links are
// not resolved.
QString cleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QDir(path).absolutePath());
}

// The files a profile consists of: its description and its data files.
QStringList profileFileNames(const SchemeProfile &profile)
{
    QStringList names{QFileInfo(profile.profileFilePath()).fileName()};
    const QHash<QString, QString> files = profile.files();
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        names << it.value();
    // QHash iterates in no fixed order; sorting keeps the list the same from one message to the
    // next.
    names.sort();
    return names;
}

// Returns one line for each device ID used by two or more items, and an empty list when there is
// none. With items A(7), B(9) and C(7), order is 7, 9 and byDevice[7] holds A and C, so the one
// line starts "A, C" and ends with the text of device ID 7 in brackets; 9 has a single owner and
// is left out.
template <typename Vector>
QStringList sharedIds(const Vector &items)
{
    QHash<quint32, QStringList> byDevice;
    // Remembers the order in which device IDs first appear, since the hash cannot give it back;
    // the report then follows the order of the items.
    QList<quint32> order;
    for (const auto &item : items) {
        if (!item)
            continue;
        const quint32 key = item->deviceId().toUInt();
        if (!byDevice.contains(key))
            order << key;
        // An item without an ID is shown as a pair of quotes, so it still counts and stays visible
        // in the joined line.
        byDevice[key] << (item->id().isEmpty() ? QStringLiteral("\"\"") : item->id());
    }
    QStringList lines;
    for (quint32 key : qAsConst(order)) {
        const QStringList ids = byDevice.value(key);
        if (ids.size() > 1) {
            // The search cannot run off the end: the key was taken from a non-null item in this
            // same container. The null test is repeated because the search passes over the skipped
            // items again.
            const auto &first = *std::find_if(items.begin(), items.end(), [key](const auto &item) {
                return item && item->deviceId().toUInt() == key;
            });
            lines << QStringLiteral("%1 (%2)").arg(ids.join(QStringLiteral(", ")), first->deviceId().toString());
        }
    }
    return lines;
}
} // namespace

void setSchemixApplicationNames()
{
    QCoreApplication::setOrganizationName(QString::fromLatin1(kOrganizationName));
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationName));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kApplicationVersion));
}

void setSchemixApplicationFont()
{
    corvalde::setDesignFont(corvalde::windowsDialogFont());
}

// The order matters: buildForm() makes the widgets and actions connected below, the models must
// exist before setupEditors() hands them out, and restoreSettings() calls into the editors. The
// profile is opened last, when there is something to show it.
MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    registerSchemeMetaTypes();
    registerEditorMetaTypes();
    registerPropertyTableMetaTypes();
    registerColumnsMetaTypes();

    buildForm();
    setWindowTitle(tr("Schemix v") + QString::fromLatin1(kApplicationVersion));

    // The window is the parent of the models, so Qt deletes them with it. Opening another profile
    // refills these same objects instead of making new ones, which keeps the connections below
    // valid.
    m_models.propertiesModel = new PropertiesModel(this);
    m_models.channelsModel = new ChannelsModel(this);
    m_models.terminalsModel = new TerminalsModel(this);
    m_models.columnsModel = new ColumnsModel(this);
    m_models.gettersModel = new CommandsModel(this);
    m_models.settersModel = new CommandsModel(this);

    setupEditors();

    connect(m_profileDescriptionButton, &QPushButton::clicked, this, &MainWindow::editProfileDescription);
    connect(m_actionNew, &QAction::triggered, this, &MainWindow::createNewProfile);
    connect(m_actionSave, &QAction::triggered, this, &MainWindow::saveProfile);
    connect(m_actionSaveAs, &QAction::triggered, this, &MainWindow::saveAs);
    connect(m_actionClone, &QAction::triggered, this, &MainWindow::clone);
    // The lambda drops the signal's checked flag and picks the overload that takes a path; an
    // empty path makes it ask for a folder.
    connect(m_actionOpen, &QAction::triggered, this, [this] { openProfile(QString()); });
    connect(m_actionExit, &QAction::triggered, this, &QWidget::close);
    // Goes to quitUnasked() and not to close(), because closing would stop at the question about
    // unsaved changes.
    corvalde::SignalQuit::setQuit(this, [this] { quitUnasked(); });

    // The names follow their channels and terminals; the store is the one of
    // the scheme open when the signal comes. Made once: the models live as
    // long as the window.
    connect(m_models.channelsModel, &ChannelsModel::channelsAboutToBeRemoved, this, [this](const ChannelsModel::ChannelsVector &channels) {
        // There is no store until the first profile has been applied.
        if (!m_models.nodeNameStore)
            return;
        for (const auto &channel : channels) {
            if (channel)
                m_models.nodeNameStore->removeChannels(channel->id());
        }
    });
    connect(m_models.channelsModel, &ChannelsModel::channelUserIdChanged, this,
            [this](const QString &oldId, const QString &newId) {
                if (m_models.nodeNameStore)
                    m_models.nodeNameStore->renameChannelId(oldId, newId);
            });
    connect(m_models.terminalsModel, &TerminalsModel::terminalsAboutToBeRemoved, this,
            [this](const TerminalsModel::TerminalsVector &terminals) {
                if (!m_models.nodeNameStore)
                    return;
                for (const auto &terminal : terminals) {
                    if (terminal)
                        m_models.nodeNameStore->removeTerminals(terminal->id());
                }
            });
    connect(m_models.terminalsModel, &TerminalsModel::terminalUserIdChanged, this,
            [this](const QString &oldId, const QString &newId) {
                if (m_models.nodeNameStore)
                    m_models.nodeNameStore->renameTerminalId(oldId, newId);
            });

    // Two stores may name the last profile. The native one is the fallback, with a relative value
    // resolved against the application's folder: "profiles/a" under "/opt/x" becomes
    // "/opt/x/profiles/a". If it is empty, the default profile is taken. A path in the INI file
    // replaces either one and is used as it stands.
    const QString appFolder = QCoreApplication::applicationDirPath();
    const QString native = QSettings(QSettings::NativeFormat, QSettings::UserScope,
                                     QString::fromLatin1(kOrganizationName), QString::fromLatin1(kApplicationName))
                               .value(kLastProfile)
                               .toString();
    QString path = native.isEmpty() ? defaultProfilePath() : QDir(appFolder).absoluteFilePath(native);
    restoreSettings();
    const QString ini = iniSettings()->value(kLastProfile).toString();
    if (!ini.isEmpty())
        path = ini;
    // Disables the save and clone actions until a scheme is open; if the opening below fails, they
    // stay that way.
    updateActions();
    // Nothing is loaded yet, so confirmDiscard() lets this call through without a question.
    openProfile(path);
}

MainWindow::~MainWindow() = default;

// Creates the widgets and actions but connects nothing; the constructor does that afterwards,
// because the slots need the models and editors too.
void MainWindow::buildForm()
{
    setObjectName(QStringLiteral("MainWindow"));
    resize(1177, 710);
    m_actionOpen = new QAction(tr("&Open"), this);
    m_actionOpen->setObjectName(QStringLiteral("actionOpen"));
    m_actionOpen->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    m_actionSave = new QAction(tr("&Save"), this);
    m_actionSave->setObjectName(QStringLiteral("actionSave"));
    m_actionSave->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    m_actionSaveAs = new QAction(tr("Sa&ve as..."), this);
    m_actionSaveAs->setObjectName(QStringLiteral("actionSaveAs"));
    m_actionSaveAs->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    m_actionClone = new QAction(tr("&Clone"), this);
    m_actionClone->setObjectName(QStringLiteral("actionClone"));
    m_actionClone->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    m_actionExit = new QAction(tr("&Exit"), this);
    m_actionExit->setObjectName(QStringLiteral("actionExit"));
    m_actionExit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    m_actionNew = new QAction(tr("&New"), this);
    m_actionNew->setObjectName(QStringLiteral("actionNew"));
    m_actionNew->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    addAction(m_actionNew); // answers its shortcut without a menu entry

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralwidget"));
    auto *grid = new QGridLayout(central);
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    m_label = new QLabel(tr("Profile"), central);
    m_label->setObjectName(QStringLiteral("label"));
    m_profileNameEditor = new QLineEdit(central);
    m_profileNameEditor->setObjectName(QStringLiteral("profileNameEditor"));
    // The field only displays the open profile; its text is set from code, never typed.
    m_profileNameEditor->setReadOnly(true);
    m_profileDescriptionButton = new QPushButton(tr("Profile description"), central);
    m_profileDescriptionButton->setObjectName(QStringLiteral("profileDescriptionButton"));
    row->addWidget(m_label);
    row->addWidget(m_profileNameEditor, 1);
    row->addWidget(m_profileDescriptionButton);
    grid->addLayout(row, 0, 0);
    m_editorsTabWidget = new QTabWidget(central);
    m_editorsTabWidget->setObjectName(QStringLiteral("editorsTabWidget"));
    grid->addWidget(m_editorsTabWidget, 1, 0);
    setCentralWidget(central);

    auto *bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menubar"));
    bar->setGeometry(0, 0, 1177, 25);
    m_menuFile = new QMenu(tr("Fi&le"), bar);
    m_menuFile->setObjectName(QStringLiteral("menuFile"));
    m_menuFile->addAction(m_actionOpen);
    m_menuFile->addAction(m_actionSave);
    m_menuFile->addAction(m_actionSaveAs);
    m_menuFile->addAction(m_actionClone);
    m_menuFile->addAction(m_actionExit);
    bar->addMenu(m_menuFile);
    setMenuBar(bar);
    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("statusbar"));
    setStatusBar(status);
}

// Needs the six models in m_models. The profile and the node name store are still empty at this
// point, which is why applyGuiScheme() calls setModels() on the editors again. The editors are
// made without a parent, and addTab() hands them to the tab widget, which then owns them.
void MainWindow::setupEditors()
{
    m_columnsEditor = new ColumnsEditor;
    m_editorsTabWidget->addTab(m_columnsEditor, tr("Columns"));
    m_propertiesEditor = new PropertiesEditor;
    // pageNamed() finds the page by this object name, as it does for "Channels". The name is not
    // translated while the tab title is, so the lookup works in every interface language.
    m_propertiesEditor->setObjectName(QStringLiteral("Properties"));
    m_propertiesEditor->setModels(m_models);
    m_editorsTabWidget->addTab(m_propertiesEditor, tr("Properties"));
    m_channelsEditor = new ChannelsEditor;
    m_channelsEditor->setObjectName(QStringLiteral("Channels"));
    m_channelsEditor->setModels(m_models);
    m_editorsTabWidget->addTab(m_channelsEditor, tr("Channels"));
    m_terminalsEditor = new TerminalsEditor;
    m_terminalsEditor->setModels(m_models);
    m_editorsTabWidget->addTab(m_terminalsEditor, tr("Terminals"));
    m_gettersEditor = new CommandsEditor(false);
    m_gettersEditor->setModels(m_models);
    m_editorsTabWidget->addTab(m_gettersEditor, tr("Getters"));
    m_settersEditor = new CommandsEditor(true);
    m_settersEditor->setModels(m_models);
    m_editorsTabWidget->addTab(m_settersEditor, tr("Setters"));

    connect(m_channelsEditor, &ChannelsEditor::propertyDoubleClicked, this, &MainWindow::showProperty);
    connect(m_columnsEditor, &ColumnsEditor::propertyDoubleClicked, this, &MainWindow::showProperty);
    connect(m_gettersEditor, &CommandsEditor::showPropertyRequested, this, &MainWindow::showProperty);
    connect(m_settersEditor, &CommandsEditor::showPropertyRequested, this, &MainWindow::showProperty);
    connect(m_terminalsEditor, &TerminalsEditor::showChannelRequested, this, &MainWindow::showChannel);
    // Here the channel is looked up by its device ID; showChannel() uses the overload that takes a
    // string ID.
    connect(m_terminalsEditor, &TerminalsEditor::deviceIdDoubleClicked, this, [this](const DeviceId &id) {
        m_editorsTabWidget->setCurrentWidget(m_channelsEditor);
        m_channelsEditor->selectChannel(id);
    });
}

void MainWindow::showProperty(const QString &id)
{
    m_editorsTabWidget->setCurrentWidget(m_propertiesEditor);
    m_propertiesEditor->selectProperty(id);
}

void MainWindow::showChannel(const QString &id)
{
    m_editorsTabWidget->setCurrentWidget(m_channelsEditor);
    m_channelsEditor->selectChannel(id);
}

// Searches by object name through the whole tree below the tab widget, and gives null when nothing
// has that name.
QWidget *MainWindow::pageNamed(const QString &name) const
{
    return m_editorsTabWidget->findChild<QWidget *>(name);
}

// Reaches the page by name and does nothing if it is absent, where showProperty() uses the member
// pointer directly. The cast guards against another kind of widget bearing the name: the tab is
// then shown, but nothing is selected.
void MainWindow::openPropertyEditor(const QString &propertyId)
{
    QWidget *page = pageNamed(QStringLiteral("Properties"));
    if (!page)
        return;
    m_editorsTabWidget->setCurrentWidget(page);
    if (auto *editor = qobject_cast<PropertiesEditor *>(page))
        editor->selectProperty(propertyId);
}

void MainWindow::openChannelEditor(const QString &channelId)
{
    QWidget *page = pageNamed(QStringLiteral("Channels"));
    if (!page)
        return;
    m_editorsTabWidget->setCurrentWidget(page);
    if (auto *editor = qobject_cast<ChannelsEditor *>(page))
        editor->selectChannel(channelId);
}

QString MainWindow::profilesFolderPath() const
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/profiles");
}

// Shows the name followed by the folder in brackets. Without a profile the old text stays. It has
// to run again whenever the profile's path changes, as after a copy.
void MainWindow::updateProfileString()
{
    if (!m_models.profile)
        return;
    m_profileNameEditor->setText(m_models.profile->name() + QStringLiteral(" (") + m_models.profile->path()
                                 + QLatin1Char(')'));
}

void MainWindow::updateActions()
{
    const bool open = m_guiScheme && m_guiScheme->profile();
    m_actionSave->setEnabled(open);
    m_actionSaveAs->setEnabled(open);
    m_actionClone->setEnabled(open);
}

// Makes a loaded scheme the current one. The caller must have checked that its device scheme and
// profile are not null, as openProfileFolder() does. The models take their rows first, then the
// node name store and the profile are replaced in m_models, and after that the editors receive the
// updated set.
void MainWindow::applyGuiScheme(const std::shared_ptr<GuiScheme> &scheme)
{
    m_guiScheme = scheme;
    const DeviceSchemePtr device = scheme->deviceScheme();
    m_models.propertiesModel->setProperties(device->properties());
    m_models.channelsModel->setChannels(device->channels());
    m_models.terminalsModel->setTerminals(device->terminals());
    m_models.gettersModel->setCommands(device->commandSet().getters());
    m_models.settersModel->setCommands(device->commandSet().setters());
    m_models.columnsModel->setColumns(*scheme);
    m_models.nodeNameStore = scheme->nodeNames();
    m_models.channelsModel->setNodeNameStore(m_models.nodeNameStore);
    m_models.terminalsModel->setNodeNames(m_models.nodeNameStore);
    m_models.profile = scheme->profile();
    m_columnsEditor->setGuiScheme(scheme);
    // This second round of setModels() brings the editors the new node name store and profile; the
    // model pointers are the same as before.
    for (SchemeBaseEditor *editor : std::initializer_list<SchemeBaseEditor *>{
             m_columnsEditor, m_propertiesEditor, m_channelsEditor, m_terminalsEditor, m_gettersEditor,
             m_settersEditor})
        editor->setModels(m_models);
    updateActions();
    // Has to come last: the baseline is read back out of the models, so they must already hold the
    // new scheme.
    markSaved();
}

// True means the caller may replace or close the profile. With no changes nobody is asked. Discard
// gives true, Save gives the outcome of the save, so a failed save keeps the profile open, and
// Cancel or a dismissed dialog gives false.
bool MainWindow::confirmDiscard()
{
    if (!hasUnsavedChanges())
        return true;
    const QMessageBox::StandardButton answer = Dialogs::instance().message(
        this, Dialogs::Icon::Question, tr("Save profile"), tr("The profile has unsaved changes. Save them?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Discard)
        return true;
    if (answer == QMessageBox::Save)
        return saveProfileTo(QString());
    return false;
}

// An empty path asks for a folder. The question about unsaved changes comes before the folder
// dialog, so a user who cancels there never gets to choose. Leaving the folder dialog keeps the
// current profile.
void MainWindow::openProfile(const QString &profilePath)
{
    if (!confirmDiscard())
        return;
    QString path = profilePath;
    if (path.isEmpty()) {
        path = Dialogs::instance().directory(this, tr("Select profile folder"), profilesFolderPath());
        if (path.isEmpty()) {
            updateProfileString();
            return;
        }
    }
    openProfileFolder(path);
    updateProfileString();
}

void MainWindow::openProfile()
{
    openProfile(QString());
}

// Loads the folder and, on success, makes it the current profile. On failure it reports why and
// returns before applyGuiScheme(), so the profile already open stays as it was. It does not ask
// about unsaved changes; its callers do that first.
bool MainWindow::openProfileFolder(const QString &path)
{
    GuiSchemeLoader loader;
    // The loader is called just for an existing folder. Otherwise the scheme is null and the error
    // branch below adds "No such folder."
    const GuiSchemePtr scheme = QFileInfo(path).isDir() ? loader.loadProfile(path) : GuiSchemePtr();
    if (!scheme || !scheme->deviceScheme() || !scheme->profile()) {
        qCDebug(lcMainWindow).noquote() << "Cannot load scheme from" << path;
        QString text = tr("Cannot load scheme from %1").arg(QDir::toNativeSeparators(path));
        if (!QFileInfo(path).isDir())
            text += QLatin1Char('\n') + tr("No such folder.");
        if (!loader.errors().isEmpty())
            text += QLatin1Char('\n') + loader.errors().join(QLatin1Char('\n'));
        showMessage(this, Dialogs::Icon::Warning, tr("Open profile"), text);
        return false;
    }
    // Only the description is taken from "profile.txt": the file names stay the
    // ones the folder was read with.
    const QString profileFile = scheme->profile()->profileFilePath();
    // A missing or empty description file is passed over, and so is a description that is not a
    // JSON string; the profile then keeps the description it was loaded with.
    if (QFileInfo(profileFile).isFile() && QFileInfo(profileFile).size() > 0) {
        const QJsonDocument document = readJsonFile(profileFile);
        const QJsonValue description = document.object().value(QStringLiteral("description"));
        if (description.isString())
            scheme->profile()->setDescription(description.toString());
    }
    // Follows the description because it ends by taking the baseline for unsaved changes, which
    // should come from the finished scheme.
    applyGuiScheme(scheme);
    // Sets the bare name; the callers then run updateProfileString(), which adds the folder.
    m_profileNameEditor->setText(scheme->profile()->name());
    QStringList held;
    for (const HeldColumn &column : scheme->heldColumns())
        held << column.id;
    // Shown without a timeout, so the note stays until another message or the next opened profile
    // without held columns clears it.
    if (!held.isEmpty())
        statusBar()->showMessage(tr("Columns not shown (kept as they are in the file): %1")
                                     .arg(held.join(QStringLiteral(", "))));
    else if (QStatusBar *bar = findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly))
        bar->clearMessage();
    // A scheme can be usable and still come with errors. They are shown after it has been applied,
    // and the result is still true.
    if (!loader.errors().isEmpty())
        showMessage(this, Dialogs::Icon::Warning, tr("Open profile"), loader.errors().join(QLatin1Char('\n')));
    return true;
}

// Makes the files of an empty profile in a chosen folder and then opens it. The steps are: ask
// about unsaved changes, choose the folder, refuse if a profile file is already there, write the
// description, create the data files empty, load the result.
void MainWindow::createNewProfile()
{
    if (!confirmDiscard())
        return;
    const QString dir = Dialogs::instance().directory(this, tr("Select Directory"), profilesFolderPath());
    if (dir.isEmpty())
        return;
    // This exists in memory to supply the file names and paths; openProfileFolder() later builds
    // the profile the window works with.
    auto profile = std::make_shared<SchemeProfile>(dir);
    // Checked before the first write, and all the names found are listed together. Other files in
    // the folder do not matter here.
    QStringList present;
    for (const QString &name : profileFileNames(*profile)) {
        if (QFileInfo::exists(QDir(dir).filePath(name)))
            present << name;
    }
    if (!present.isEmpty()) {
        showMessage(this, Dialogs::Icon::Warning, tr("New profile"),
                    tr("The folder %1 already holds profile files:\n%2\nChoose an empty folder.")
                        .arg(QDir::toNativeSeparators(dir), present.join(QLatin1Char('\n'))));
        return;
    }
    JsonSerializer serializer;
    // From here on "created" carries the first failure: when mkpath() fails the description is not
    // written, and the loop below stops at its first false.
    bool created = QDir().mkpath(dir) && serializer.write(profile.get(), profile->profileFilePath());
    // The result is not looked at, so an existing "icons" folder does not stop the creation.
    QDir(dir).mkdir(QStringLiteral("icons"));
    const QHash<QString, QString> files = profile->files();
    for (auto it = files.cbegin(); created && it != files.cend(); ++it) {
        QFile file(profile->filePath(it.key()));
        // NewOnly makes opening fail if the file exists, so a file that appeared after the check
        // above is not truncated. The file closes, still empty, at the end of each pass.
        created = file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    }
    if (!created) {
        showMessage(this, Dialogs::Icon::Warning, tr("New profile"),
                    tr("Cannot create the profile files in %1").arg(QDir::toNativeSeparators(dir)));
        return;
    }
    // Read back like any profile, so that it holds the built-in properties and commands.
    openProfileFolder(dir);
    updateProfileString();
}

// Empty text means that no ID is shared. Channels and terminals are checked separately, so a
// channel and a terminal with the same device ID are not reported.
QString MainWindow::sharedDeviceIds() const
{
    QStringList lines;
    const QStringList channels = sharedIds(m_models.channelsModel->channelList());
    if (!channels.isEmpty())
        lines << tr("Channels sharing a device ID:") << channels;
    const QStringList terminals = sharedIds(m_models.terminalsModel->terminals());
    if (!terminals.isEmpty())
        lines << tr("Terminals sharing a device ID:") << terminals;
    return lines.join(QLatin1Char('\n'));
}

// The reverse of the first half of applyGuiScheme(): it copies the models' contents back into the
// scheme. m_guiScheme must not be null. It runs before a save and also for each snapshot(), so
// merely asking about unsaved changes already updates the scheme in memory, though not the files.
void MainWindow::takeModelData()
{
    const DeviceSchemePtr device = m_guiScheme->deviceScheme();
    device->setProperties(m_models.propertiesModel->properties());
    device->setChannels(m_models.channelsModel->channelList());
    device->setTerminals(m_models.terminalsModel->terminals());
    device->commandSet().setGetters(m_models.gettersModel->commands());
    device->commandSet().setSetters(m_models.settersModel->commands());
    m_guiScheme->setColumns(m_models.columnsModel->columnList());
}

// Saves in place when dir is empty or equals the current path; otherwise it first copies the whole
// profile folder to dir and then saves there. The return value is true when everything was
// written. The checks run before any file is touched, and each failure shows its own message.
bool MainWindow::saveProfileTo(const QString &dir)
{
    if (!m_guiScheme || !m_guiScheme->profile())
        return false;
    const SchemeProfilePtr profile = m_guiScheme->profile();
    const QString oldPath = profile->path();

    // Pending edits first: a table that refuses its rows stops the save
    // before anything is copied or written.
    if (!m_columnsEditor->submitColumnData()) {
        showMessage(this, Dialogs::Icon::Critical, tr("Error"), tableSubmitErrorText(m_columnsEditor->submitErrors()));
        return false;
    }
    // Must precede takeModelData(): the scheme's containers keep one item per device ID, so rows
    // sharing one would be lost on the way to the files.
    const QString shared = sharedDeviceIds();
    if (!shared.isEmpty()) {
        showMessage(this, Dialogs::Icon::Warning, tr("Save profile"),
                    tr("Not saved: every channel and every terminal needs a device ID of its own.") + QLatin1Char('\n')
                        + shared);
        return false;
    }
    // Copying the folder first brings along files the save may not write itself, such as icons;
    // the save below then writes the edited data over the copies.
    if (!dir.isEmpty() && dir != oldPath) {
        const QString conflict = copyConflict(oldPath, dir);
        if (!conflict.isEmpty()) {
            showMessage(this, Dialogs::Icon::Warning, tr("Save profile"), conflict);
            return false;
        }
        if (!copyProfileFolder(oldPath, dir)) {
            qCDebug(lcMainWindow) << "Copy failed";
            showMessage(this, Dialogs::Icon::Warning, tr("Save profile"),
                        tr("Copy failed: the profile could not be copied from %1 to %2; it stays at %1.")
                            .arg(QDir::toNativeSeparators(oldPath), QDir::toNativeSeparators(dir)));
            return false;
        }
        // The copy is complete, so the profile now belongs to the new folder, and this save and
        // later ones go there. The old folder keeps the files it had.
        profile->setPath(dir);
        updateProfileString();
    }
    takeModelData();
    GuiSchemeLoader loader;
    loader.setGuiScheme(m_guiScheme);
    if (!loader.saveProfile(profile, m_guiScheme)) {
        showMessage(this, Dialogs::Icon::Warning, tr("Save profile"),
                    tr("The profile was not saved whole:") + QLatin1Char('\n')
                        + loader.errors().join(QLatin1Char('\n')));
        // Returns before markSaved(), so the profile goes on being compared with the previous
        // baseline.
        return false;
    }
    markSaved();
    return true;
}

void MainWindow::saveProfile()
{
    saveProfileTo(QString());
}

// Offers to save at the old place, then asks for a new folder and saves there. Any answer but Yes
// skips the first save; the edits then go to the new folder, while the old one keeps its last
// saved state. If the first save fails, no folder is asked for.
void MainWindow::saveAs()
{
    if (!m_guiScheme || !m_guiScheme->profile())
        return;
    const QMessageBox::StandardButton answer =
        Dialogs::instance().message(this, Dialogs::Icon::Question, tr("Save profile"),
                                    tr("Do you want to save profile at previous location too?"),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    if (answer == QMessageBox::Yes && !saveProfileTo(m_guiScheme->profile()->path()))
        return;
    const QString dir = Dialogs::instance().directory(this, tr("Select Directory"), profilesFolderPath());
    if (!dir.isEmpty())
        saveProfileTo(dir);
}

// Copies the files as they are on disk and moves the open profile to the copy. Unlike saveAs(), it
// does not write the models to the new folder: when the offered save is declined, the edits stay
// pending in the window and are missing from the copied files.
void MainWindow::clone()
{
    if (!m_guiScheme || !m_guiScheme->profile())
        return;
    const SchemeProfilePtr profile = m_guiScheme->profile();
    const QMessageBox::StandardButton answer = Dialogs::instance().message(
        this, Dialogs::Icon::Question, tr("Save profile"), tr("Save current profile before close?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    if (answer == QMessageBox::Yes && !saveProfileTo(profile->path()))
        return;
    const QString dir = Dialogs::instance().directory(this, tr("Select Directory"), profilesFolderPath());
    if (dir.isEmpty())
        return;
    const QString oldPath = profile->path();
    // Choosing the profile's own folder ends quietly, even when it is spelled differently;
    // copyConflict() would otherwise answer with a message.
    if (cleanAbsolute(dir) == cleanAbsolute(oldPath))
        return;
    const QString conflict = copyConflict(oldPath, dir);
    if (!conflict.isEmpty()) {
        showMessage(this, Dialogs::Icon::Warning, tr("Clone profile"), conflict);
        return;
    }
    if (!copyProfileFolder(oldPath, dir)) {
        qCDebug(lcMainWindow) << "Copy failed";
        showMessage(this, Dialogs::Icon::Warning, tr("Clone profile"),
                    tr("Copy failed: the profile could not be copied from %1 to %2; it stays at %1.")
                        .arg(QDir::toNativeSeparators(oldPath), QDir::toNativeSeparators(dir)));
        return;
    }
    // From now on Save writes to the clone, not to the folder it came from.
    profile->setPath(dir);
    updateProfileString();
}

// Tells why "from" cannot be copied to "to", or returns empty text if it can. Running it ahead of
// copyProfileFolder() lets a clash be named before a single file is copied. If both folders have
// "icons" but just the source has "icons/a.png", there is no conflict; once the target has that
// file too, its path is reported.
QString MainWindow::copyConflict(const QString &from, const QString &to)
{
    const QString source = cleanAbsolute(from);
    const QString target = cleanAbsolute(to);
    // The added slash keeps neighbours apart: "/p/ab" is not inside "/p/a". A target inside the
    // source must be refused because copyProfileFolder() creates the target before listing the
    // source, so it would find the new folder among the entries and copy it into itself again and
    // again.
    if (target == source || target.startsWith(source + QLatin1Char('/')))
        return tr("The folder %1 lies inside the profile's folder %2; a profile cannot be copied into itself.")
            .arg(QDir::toNativeSeparators(to), QDir::toNativeSeparators(from));
    QDirIterator it(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        const QFileInfo existing(QDir(target).filePath(QDir(source).relativeFilePath(entry.absoluteFilePath())));
        // exists() follows links and is false for a dangling one, so the link test is needed to
        // see that the name is taken.
        if (!existing.exists() && !existing.isSymLink())
            continue;
        // The iterator does not enter linked folders, so their contents are not compared. For that
        // reason a linked folder counts as a conflict as soon as its name is taken in the target.
        if (entry.isDir() && !entry.isSymLink() && existing.isDir())
            continue; // folders are merged into
        // The same kinds of entry that copyProfileFolder() copies. Others, such as a dangling
        // link, are not copied and so cannot clash.
        if (entry.isFile() || entry.isDir())
            return tr("The folder %1 already holds %2; it is not overwritten.")
                .arg(QDir::toNativeSeparators(to), QDir::toNativeSeparators(existing.filePath()));
    }
    return QString();
}

// Copies the files and then, by calling itself, the subfolders, hidden ones included. It stops at
// the first failure and leaves what was copied so far. An existing target folder is accepted,
// which is how folders get merged.
bool MainWindow::copyProfileFolder(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    const QDir source(from);
    const QFileInfoList entries =
        source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        const QString src = entry.absoluteFilePath();
        const QString dst = QDir(to).filePath(entry.fileName());
        if (entry.isFile()) {
            // QFile::copy() does not overwrite: it returns false if the target file exists.
            if (!QFile::copy(src, dst))
                return false;
        } else if (entry.isDir()) {
            if (!copyProfileFolder(src, dst))
                return false;
        }
    }
    return true;
}

void MainWindow::editProfileDescription()
{
    if (!m_guiScheme || !m_guiScheme->profile())
        return;
    QString text = m_guiScheme->profile()->description();
    // An emptied text is treated like a cancelled dialog: the old description stays.
    if (!Dialogs::instance().multiLineText(this, tr("Profile description"), QString(), &text) || text.isEmpty())
        return;
    // Changes the profile in memory; the files are not touched until a save.
    m_guiScheme->profile()->setDescription(text);
}

// Returns what a save would write now, as file names mapped to contents, by saving into a
// temporary folder. The map is empty when no profile is open or no temporary folder can be made.
// The column table's pending edits are not submitted here; hasUnsavedChanges() does that
// beforehand.
QMap<QString, QByteArray> MainWindow::snapshot()
{
    QMap<QString, QByteArray> files;
    if (!m_guiScheme || !m_guiScheme->profile())
        return files;
    takeModelData();
    const SchemeProfilePtr real = m_guiScheme->profile();
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return files;
    // The scheme is pointed at a copy of the profile whose path is the temporary folder, so the
    // writing cannot reach the real one. The real profile must be put back before anything
    // returns, or later saves would go to a folder that is deleted with scratch.
    auto copy = std::make_shared<SchemeProfile>(*real);
    copy->setPath(scratch.path());
    m_guiScheme->setProfile(copy);
    GuiSchemeLoader loader;
    loader.setGuiScheme(m_guiScheme);
    loader.saveProfile(copy, m_guiScheme, GuiSchemeLoader::WriteMode::Overwrite);
    m_guiScheme->setProfile(real);
    const QDir folder(scratch.path());
    for (const QString &name : folder.entryList(QDir::Files)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            files.insert(name, file.readAll());
    }
    // The containers drop rows that share a DeviceId: count the rows too.
    files.insert(QStringLiteral(":rows"), QByteArray::number(m_models.channelsModel->rowCount()) + ' '
                                              + QByteArray::number(m_models.terminalsModel->rowCount()));
    return files;
}

// The baseline comes from the models and not from the files on disk, so a file that a save would
// merely format differently does not count as an edit.
void MainWindow::markSaved()
{
    m_savedSnapshot = snapshot();
}

// Not a plain query: it submits the column table's pending edits and, through snapshot(), updates
// the scheme in memory.
bool MainWindow::hasUnsavedChanges()
{
    if (!m_guiScheme || !m_guiScheme->profile())
        return false;
    // A table that refuses its rows holds edits that are not stored anywhere.
    if (!m_columnsEditor->submitColumnData())
        return true;
    return snapshot() != m_savedSnapshot;
}

// Needs the editors from setupEditors(). Stored position and size are applied after the geometry
// and so win over it; the window is then fitted to the screen, and maximized at the end, so that
// its normal size is already settled.
void MainWindow::restoreSettings()
{
    const std::unique_ptr<QSettings> store = iniSettings();
    QSettings &settings = *store;
    settings.beginGroup(kMainWindowGroup);
    const QVariant geometry = settings.value(QStringLiteral("window_geometry"));
    if (geometry.isValid())
        restoreGeometry(geometry.toByteArray());
    const QVariant state = settings.value(QStringLiteral("window_state"));
    if (state.isValid())
        restoreState(state.toByteArray(), 0);
    else
        qCDebug(lcMainWindow) << "INVALID";
    move(settings.value(QStringLiteral("pos"), pos()).toPoint());
    resize(settings.value(QStringLiteral("size"), size()).toSize());
    // Stored on another screen, or grown past this one before, it opens within this one.
    corvalde::keepOnScreen(this);
    if (settings.value(QStringLiteral("maximized"), isMaximized()).toBool())
        showMaximized();
    // The group is closed first, so that the editors read from the root of the settings;
    // saveSettings() does the same when they write.
    settings.endGroup();
    m_columnsEditor->loadSettings(settings);
    m_channelsEditor->loadSettings(settings);
    m_propertiesEditor->loadSettings(settings);
}

// Returns empty text on success and otherwise a message for the user. It shows nothing itself, so
// quitUnasked() can use it without a dialog.
QString MainWindow::saveSettings()
{
    const std::unique_ptr<QSettings> store = iniSettings();
    QSettings &settings = *store;
    settings.beginGroup(kMainWindowGroup);
    settings.setValue(QStringLiteral("window_geometry"), saveGeometry());
    settings.setValue(QStringLiteral("window_state"), saveState(0));
    settings.setValue(QStringLiteral("maximized"), isMaximized());
    // While the window is maximized its current size is that of the screen, so the last normal
    // position and size are left in the file.
    if (!isMaximized()) {
        settings.setValue(QStringLiteral("pos"), pos());
        settings.setValue(QStringLiteral("size"), size());
    }
    settings.endGroup();
    m_columnsEditor->saveSettings(settings);
    m_channelsEditor->saveSettings(settings);
    m_propertiesEditor->saveSettings(settings);
    // Without an open profile the previously stored path stays.
    if (m_guiScheme && m_guiScheme->profile())
        settings.setValue(kLastProfile, m_guiScheme->profile()->path());
    // Writes at once; status() could not report a failed write before it was attempted.
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return QString();
    // QSettings keeps no reason of its own; the file itself tells it.
    QFile probe(settings.fileName());
    // Append mode opens for writing without truncating, so the probe keeps the settings that are
    // there. If it opens after all, there is no system error text, and a general one is used.
    const QString reason = probe.open(QIODevice::Append) ? tr("access error") : probe.errorString();
    qCWarning(lcMainWindow) << "settings not written" << settings.fileName() << reason;
    return tr("Could not write the settings file %1: %2").arg(QDir::toNativeSeparators(settings.fileName()), reason);
}

// Runs when a quit comes through SignalQuit. It ignores the result of saveSettings(), since it
// must not stop to show a message.
void MainWindow::quitUnasked()
{
    // What a close stores; a profile's unsaved edits are not written unasked.
    saveSettings();
    QCoreApplication::quit();
}

// A refused or failed save keeps the window open, and the settings are not stored in that case.
// Failing to write the settings is reported but does not prevent closing.
void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!confirmDiscard()) {
        event->ignore();
        return;
    }
    const QString error = saveSettings();
    if (!error.isEmpty())
        showMessage(this, Dialogs::Icon::Warning, windowTitle(), error);
    QMainWindow::closeEvent(event);
}

} // namespace cc::gui::kvo
