// SPDX-License-Identifier: MIT
#pragma once

#include "results/smart_marker.h"
#include "window/form_helpers.h"
#include "window/operation.h"
#include "window/presets.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;
class QStackedWidget;
class QTabBar;
class QTreeView;

namespace tessary::engine {
class TaskHost;
}
namespace tessary::desktop {
class MessageService;
}

namespace tessary::window {

struct Settings;
class Tooltips;
class ReminderService;
class SmartMarkerFolderModel;

// Runs one long step of the Smart Marker (loading its folders, marking) as an
// operation of this kind, handing the step the operation's host: progress,
// cancel, yield points. False when the step did not run because another
// operation runs.
using SmartMarkerStep = std::function<void(engine::TaskHost &host)>;
using SmartMarkerStepRunner = std::function<bool(OperationKind kind, const SmartMarkerStep &step)>;

// Everything the Smart Marker takes from the window.
struct SmartMarkerServices
{
    results::ResultList &list;  // the visible list; only its marks and order change
    Settings &settings;         // noTooltips, dontShowOriginalAndDuplicateTipSmartMarker
    QSettings &store;           // the section "PatternHistory"
    PresetList fileTypePresets; // fileTypeDescriptions with fileTypes
    desktop::MessageService &messages;
    ReminderService &reminders;
    // Loading runs as a SmartMarkerLoad, "Mark" as a GroupMarking operation.
    SmartMarkerStepRunner runStep;
    QString helpPage; // the program folder + "/help/mark.htm"
    std::function<void(const QString &page, QWidget *owner)> openHelp;
    // The marks of the list changed, or (reordered) its rows were sorted:
    // the window shows the list anew.
    std::function<void(bool reordered)> listChanged;
};

// The Smart Marker "Smart Marking": marks rows of the visible list by folder,
// by name pattern and, per group, by date, size or version, keeping at least
// one file per group. Modal; "Close" and Esc close it without a change.
class SmartMarkerDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SmartMarkerDialog(const SmartMarkerServices &services, QWidget *parent = nullptr);
    ~SmartMarkerDialog() override;

    // Loads the dialog from the visible list; exec() calls it when it has not
    // run. False when a cancel stopped the loading: the dialog is not shown.
    bool loadFolders();
    int exec() override;
    // Closes the dialog, except while "Mark" runs: the marks are applied all
    // at once at its end, and nothing may close the dialog in between.
    void reject() override;

    // Whether the dialog changed any mark ("Mark" or "&Clear Marks").
    [[nodiscard]] bool marksChanged() const { return m_marksChanged; }
    // The texts of the selected rows of the folder list, in list order.
    [[nodiscard]] std::vector<std::string> selectedFolders() const;
    [[nodiscard]] Tooltips *tooltip() const { return m_tooltips.get(); }

    QTabBar *optionTabs;
    std::array<QWidget *, 2> optionFrames{}; // the option frames of the two tabs
    QComboBox *dateCombo;
    QComboBox *sizeCombo;
    QComboBox *versionCombo;
    QComboBox *patternCombo;
    // Shows only the folders whose text contains its text (any letter case).
    QLineEdit *folderFilterEdit;
    QTreeView *folderTree;
    QCheckBox *subFolderBox;
    QPushButton *getSelectionsButton;
    QPushButton *selectAllButton;
    QPushButton *clearAllButton;
    QCheckBox *keepOneBox;
    QComboBox *keepDateCombo;
    QComboBox *keepVersionCombo;
    QPushButton *helpButton;
    QPushButton *clearMarksButton;
    QPushButton *markButton;
    QPushButton *cancelButton;
    int currentOptionFrame = 0;

    void showOptionFrame(int index);
    void takeSelectedFolders();
    // Selects every folder shown (true), or none at all (false).
    void selectAllFolders(bool selected);
    void filterFolders(const QString &text);
    void clearMarks();
    void markMatchingFiles();
    void openHelp();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildBasicFrame();
    QWidget *buildMoreFrame();
    void connectControls();
    bool fillFolderList();
    bool loadFolderTexts(engine::TaskHost &host, std::vector<QString> &texts) const;
    void fillPatternCombo();
    void setUpTooltips();
    [[nodiscard]] results::SmartMarkCriteria criteria() const;
    void markWith(const results::SmartMarkCriteria &criteria);
    void saveHistory();

    SmartMarkerServices m_services;
    results::MarkerFolders m_folders;
    SmartMarkerFolderModel *m_folderModel;
    QStackedWidget *m_frames;
    std::unique_ptr<Tooltips> m_tooltips;
    bool m_loaded = false;
    bool m_marksChanged = false;
    bool m_marking = false;
};

} // namespace tessary::window
