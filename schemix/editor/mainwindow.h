#pragma once

#include <QMainWindow>
#include <QMap>
#include <memory>

#include "schemix/editor/editormodels.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSettings;
class QTabWidget;

namespace cc::gui {
class GuiScheme;
}

namespace cc::gui::kvo {

class ColumnsEditor;
class PropertiesEditor;
class ChannelsEditor;
class TerminalsEditor;
class CommandsEditor;

constexpr const char kOrganizationName[] = "Morvane";
constexpr const char kApplicationName[] = "Vuvudizuvava Schemix";
constexpr const char kApplicationVersion[] = "0.20";

// Organisation, application name and version, as the settings stores and the
// window title expect them.
void setSchemixApplicationNames();
// The program's default font: the Windows dialog font the forms were drawn
// with, through its twin where it is missing. After the application exists.
void setSchemixApplicationFont();

// The editor's window: six tabs over one open profile.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    std::shared_ptr<GuiScheme> guiScheme() const { return m_guiScheme; }
    const EditorModels &editorModels() const { return m_models; }

    void restoreSettings();
    // An empty text, or why the settings file could not be written.
    QString saveSettings();
    // Copies every entry of from into to; false at the first entry that
    // cannot be copied (an existing file is never overwritten).
    static bool copyProfileFolder(const QString &from, const QString &to);
    // Why from cannot be copied into to whole, or empty: a file that would
    // have to be overwritten, or to lying inside from.
    static QString copyConflict(const QString &from, const QString &to);
    QString profilesFolderPath() const;
    // True when the open profile differs from what was last opened or saved.
    bool hasUnsavedChanges();
    // The program's end on a signal: the settings stored as a close stores
    // them, nothing asked.
    void quitUnasked();

public slots:
    // False when nothing was saved, or not all of it.
    bool saveProfileTo(const QString &dir);

private slots:
    void updateProfileString();
    void createNewProfile();
    void openProfile(const QString &profilePath);
    void openProfile();
    void saveAs();
    void saveProfile();
    void clone();
    void openPropertyEditor(const QString &propertyId);
    void openChannelEditor(const QString &channelId);
    void editProfileDescription();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildForm();
    void setupEditors();
    void applyGuiScheme(const std::shared_ptr<GuiScheme> &scheme);
    bool openProfileFolder(const QString &path);
    void takeModelData();
    // The files a save would write, read back from a scratch folder.
    QMap<QString, QByteArray> snapshot();
    void markSaved();
    // Asks before unsaved changes are dropped; false to stay.
    bool confirmDiscard();
    QString sharedDeviceIds() const;
    void updateActions();
    void showProperty(const QString &id);
    void showChannel(const QString &id);
    QWidget *pageNamed(const QString &name) const;

    std::shared_ptr<GuiScheme> m_guiScheme;
    EditorModels m_models;
    QMap<QString, QByteArray> m_savedSnapshot;

    QAction *m_actionOpen;
    QAction *m_actionSave;
    QAction *m_actionSaveAs;
    QAction *m_actionClone;
    QAction *m_actionExit;
    QAction *m_actionNew;
    QLabel *m_label;
    QLineEdit *m_profileNameEditor;
    QPushButton *m_profileDescriptionButton;
    QTabWidget *m_editorsTabWidget;
    QMenu *m_menuFile;

    ColumnsEditor *m_columnsEditor = nullptr;
    PropertiesEditor *m_propertiesEditor = nullptr;
    ChannelsEditor *m_channelsEditor = nullptr;
    TerminalsEditor *m_terminalsEditor = nullptr;
    CommandsEditor *m_gettersEditor = nullptr;
    CommandsEditor *m_settersEditor = nullptr;
};

} // namespace cc::gui::kvo
