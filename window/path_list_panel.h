// SPDX-License-Identifier: MIT
#pragma once

#include "engine/folders.h"
#include "engine/path_entry.h"

#include <QDate>
#include <QGroupBox>
#include <QPointer>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace tessary::desktop {
class MessageService;
class ShellDialogs;
} // namespace tessary::desktop

namespace tessary::window {

struct Settings;
struct Presets;
class ReminderService;
class Tooltips;

using engine::IsLocalFolder;
using engine::PathExists;

// The frame "1. Select Paths": the criteria tabs, the edit controls, Add and
// Remove, and the list of path entries that the search reads.
class PathListPanel final : public QGroupBox
{
    Q_OBJECT
public:
    PathListPanel(desktop::MessageService &messages, ReminderService &reminders,
                  desktop::ShellDialogs &dialogs, Settings &settings, Presets &presets,
                  QWidget *parent = nullptr);

    // Controls, named for their role; their object names are the keys of the
    // tooltip table and stay as they were.
    QTabBar *pathTabs;
    std::array<QWidget *, 4> pathFrames{};
    QComboBox *pathCombo;
    QPushButton *browseFolderButton;
    QComboBox *fileTypeCombo;
    QCheckBox *subFolderBox;
    QCheckBox *excludeBox;
    QLineEdit *minSizeEdit;
    QLineEdit *maxSizeEdit;
    QComboBox *dateCombo;
    QLineEdit *dateEdit;
    QComboBox *roleCombo;
    QPushButton *addButton;
    QPushButton *removeButton;
    QTreeWidget *pathList;
    int currentPathFrame = 0;

    // The entries as the search reads them, in list order.
    [[nodiscard]] std::vector<engine::PathEntry> entries() const;
    // Replaces the list (session loading).
    void setEntries(const std::vector<engine::PathEntry> &entries);

    // The folder of the path box as Add> would add it, when the box names a
    // folder that exists.
    [[nodiscard]] std::optional<std::string> typedFolder() const;

    // Command handlers, public so that the window and tests can run them.
    void addEntry();
    void removeEntry();
    void browseForFolder();
    void applyDateChoice();
    // The size check on leaving a size box; false when the box was refused.
    bool checkSizeBox(QLineEdit *box);

    // The part of Init that concerns the path list: removes every entry,
    // empties the size boxes, unchecks Exclude, selects "Search Target" and
    // "Any". Path, file type and sub-folder switch keep their values.
    void init();
    void layoutPathFrame();
    void setTooltip(Tooltips *tooltip); // for the hover hint of pathList

    // The day the date choices count back from; today unless a test sets it.
    void setToday(std::function<QDate()> today);

signals:
    void entriesChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    [[nodiscard]] bool pressesAdd(QObject *watched, QEvent *event) const;

private:
    void buildPathTab();
    void buildSizeTab();
    void buildDateTab();
    void buildScopeTab();
    void buildList();
    void connectControls();
    void showPathFrame(int index);
    void focusControl(QWidget *control);

    [[nodiscard]] bool isListedAlready(const std::string &folder,
                                       const std::string &fileType) const;
    [[nodiscard]] bool checkSizes();
    [[nodiscard]] bool checkDate();
    [[nodiscard]] engine::PathEntry includedEntry(const std::string &folder) const;
    void appendEntry(const engine::PathEntry &entry);
    QTreeWidgetItem *makeItem(const engine::PathEntry &entry) const;

    desktop::MessageService &m_messages;
    ReminderService &m_reminders;
    desktop::ShellDialogs &m_dialogs;
    Settings &m_settings;
    Presets &m_presets;
    QPointer<Tooltips> m_tooltip;
    std::function<QDate()> m_today;
    bool m_checkingSize = false;
};

} // namespace tessary::window
