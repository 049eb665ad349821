// The coordinator window's locking and the device tables' context menus.
#include "varnock/ui/coordwidget.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <cstring>

#include "varnock/ui/additionalstatusdialog.h"
#include "varnock/ui/greltasettingsdialog.h"
#include "varnock/ui/registrationdialog.h"
#include "varnock/ui/releconfig.h"

#include "ui_coordwidget.h"

// Turns the connection's flags and the window's own TimerLocked into the enabled state of the
// controls. Any of the four low bits locks the window and closes the device dialogs; the other
// causes lock it but leave the dialogs open. For example, 0x10 locks the tables, while 0x30 leaves
// them usable unless the timer holds them.
void CoordWidget::updateFlagsDisable(flagsCoordDisable_t flagsCoordDisable)
{
    quint8 f;
    // The flags are read as one byte so that they can be tested in groups. The masks below depend
    // on the order of the fields in flagsCoordDisable_t.
    std::memcpy(&f, &flagsCoordDisable, 1);
    const bool linkError = f & 0x01;
    const bool commandRunning = f & 0x10;
    const bool commandLeavesUsable = f & 0x20;
    const bool locked = flags & TimerLocked;

    bool disabled = false;
    if (f & 0x0F) {
        // No device dialog stays usable over a locked window.
        for (QDialog *dialog : {static_cast<QDialog *>(additionalStatus.data()),
                                static_cast<QDialog *>(registration.data()),
                                static_cast<QDialog *>(greltASettings.data()),
                                static_cast<QDialog *>(releConfig.data())}) {
            if (dialog)
                dialog->close();
        }
        closeDeviceDialog();
        disabled = true;
    } else if ((commandRunning && !commandLeavesUsable) || (f & 0x40) || locked) {
        disabled = true;
    }

    if (!disabled) {
        ui->monitorTable->setEnabled(true);
        ui->settingsTable->setEnabled(true);
        if (coordMenu)
            coordMenu->setEnabled(true);
        if (releConfigAction)
            releConfigAction->setEnabled(true);
        // Unlocking is not unconditional: the clock and log buttons stay off while the window's
        // own flags forbid them.
        ui->coordSetDateTimeButton->setEnabled(!(flags & ClockUnavailable));
        ui->readDeviceLogButton->setEnabled(!(flags & LogLocked));
        ui->clearDeviceLogButton->setEnabled(!(flags & LogLocked));
    } else {
        ui->monitorTable->setEnabled(false);
        ui->settingsTable->setEnabled(false);
        ui->monitorTable->clearSelection();
        ui->settingsTable->clearSelection();
        if (coordMenu)
            coordMenu->setEnabled(false);
        ui->coordSetDateTimeButton->setEnabled(false);
        ui->readDeviceLogButton->setEnabled(false);
        ui->clearDeviceLogButton->setEnabled(false);
        if (releConfigAction)
            releConfigAction->setEnabled(false);
    }
    // Tells the connection the outcome, which it can't work out alone because TimerLocked is kept
    // in this window.
    emit resultDisableInterface(disabled);

    // The firmware items follow the link error bit alone, so they stay usable under the other
    // locks.
    for (QAction *action : {firmwareAction.data(), firmwareAshAction.data()}) {
        if (action)
            action->setEnabled(!linkError);
    }
    emit setDisabledAddrBox(linkError);
    // Cancel stays available for as long as a command runs, even when the rest of the window is
    // locked.
    ui->coordCancelButton->setEnabled(commandRunning);
    // This button has its own rule. The timed lock and bit 0x40 don't hold it back, but a code
    // field marked empty or a parameter marked odd does.
    ui->sendCommandButton->setEnabled(!(linkError || (commandRunning && !commandLeavesUsable)
                                        || (flags & (CodeEmpty | ParamOdd))));
    // Either of the two lowest bits makes the known target kind void, and startFirmwareUpdate then
    // sends 0.
    if (f & 0x03)
        targetKind = 0;
}

void CoordWidget::setModelSettingsTable(QPointer<QStandardItemModel> model)
{
    ui->settingsTable->setModel(model.data());
    // The widths are set after the model, because a new model makes the header lay out its
    // sections again.
    applyColumnWidths();
}

void CoordWidget::setModelMonitorTable(QPointer<QStandardItemModel> model)
{
    ui->monitorTable->setModel(model.data());
    applyColumnWidths();
}

// Empties the shared context menu, asks for the entries of the current row and shows the menu.
// Rows are counted from 1 in the request, so the first row goes out as 1. With no current row
// nothing is requested. The table passed in has to be an item view, because the cast isn't
// checked.
void CoordWidget::tableMenuRequested(QWidget *table, QPoint pos, bool settings)
{
    auto *view = static_cast<QAbstractItemView *>(table);
    const int row = view->currentIndex().row();
    if (!contextMenu)
        return;
    contextMenu->clear();
    // The submenus are kept and reused from one menu to the next; this just marks them free for
    // addActionsMenu.
    for (SubmenuEntry &entry : submenuPool)
        entry.inUse = false;
    if (row >= 0) {
        if (settings)
            emit openSettingsMenu(uchar(row + 1));
        else
            emit openMonitorMenu(uchar(row + 1));
    }
    // popup returns at once. The request above travels over queued connections, so the entries are
    // added by addActionsMenu after this call.
    contextMenu->popup(view->viewport()->mapToGlobal(pos));
}

void CoordWidget::settingsMenuRequested(QPoint pos)
{
    tableMenuRequested(ui->settingsTable, pos, true);
}

void CoordWidget::monitorMenuRequested(QPoint pos)
{
    tableMenuRequested(ui->monitorTable, pos, false);
}

void CoordWidget::addActionsSettingsMenu(addMenuRequested_t menuRequested)
{
    addActionsMenu(menuRequested);
}

void CoordWidget::addActionsMonitorMenu(addMenuRequested_t menuRequested)
{
    addActionsMenu(menuRequested);
}

// Adds one delivery of actions to the open context menu and builds the submenus it describes. In
// the description, submenu number 0 stands for the context menu itself.
void CoordWidget::addActionsMenu(const addMenuRequested_t &menuRequested)
{
    if (!contextMenu)
        return;
    const QList<addMenuRequested_t::Submenu> &s = menuRequested.submenus;
    // Entries in use belong to an earlier delivery for the same menu, so this one starts after
    // them. With a pool of 3, one in use and 4 submenus described, k is 1, two menus are appended,
    // and entries 1 to 4 serve this delivery.
    int k = 0;
    while (k < submenuPool.size() && submenuPool.at(k).inUse)
        ++k;
    while (submenuPool.size() - k < s.size())
        submenuPool.append({false, new QMenu(this)});
    for (int j = 0; j < s.size(); ++j) {
        SubmenuEntry &entry = submenuPool[k + j];
        if (!entry.submenu)
            entry.submenu = new QMenu(this);
        entry.submenu->clear();
        entry.inUse = false;
        entry.submenu->setTitle(s.at(j).title);
    }
    // Finds a submenu's place in the description by its number, or gives -1 for a number that
    // isn't described.
    const auto describedAt = [&](quint8 number) {
        for (int j = 0; j < s.size(); ++j) {
            if (s.at(j).number == number)
                return j;
        }
        return -1;
    };
    for (const addMenuRequested_t::Action &a : menuRequested.actions) {
        if (a.submenu == 0) {
            if (a.action)
                contextMenu->addAction(a.action);
            continue;
        }
        int j = describedAt(a.submenu);
        // An action that names an undescribed submenu is left out.
        if (j < 0)
            continue;
        if (a.action)
            submenuPool[k + j].submenu->addAction(a.action);
        // Attach the submenu and its parents, each at its first use.
        while (!submenuPool.at(k + j).inUse) {
            SubmenuEntry &entry = submenuPool[k + j];
            // Marked before moving on to the parent, so the walk also ends if two submenus name
            // each other as parent. For submenu 2 inside submenu 1, the first action of 2 hangs 2
            // into 1 and then 1 into the context menu. A submenu that gets neither an action nor a
            // child isn't shown.
            entry.inUse = true;
            const quint8 parent = s.at(j).parent;
            if (parent == 0) {
                contextMenu->addMenu(entry.submenu);
                break;
            }
            // A submenu that is its own parent, or whose parent isn't described, ends the walk
            // unattached.
            const int m = parent != s.at(j).number ? describedAt(parent) : -1;
            if (m < 0)
                break;
            submenuPool[k + m].submenu->addMenu(entry.submenu);
            j = m;
        }
    }
}
