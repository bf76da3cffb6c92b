// SPDX-License-Identifier: MIT
#include "window/smart_marker_dialog.h"

#include "desktop/message_service.h"
#include "engine/task_host.h"
#include "results/marking.h"
#include "window/form_helpers.h"
#include "window/histories.h"
#include "window/reminder_box.h"
#include "window/settings.h"
#include "window/tooltips.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <exception>

namespace tessary::window {

namespace {

// Runs the modal dialog that marks rows of the visible result list by folder, name pattern, date,
// size or version. The constructor builds and connects the controls without reading the list;
// loadFolders(), reached from exec() or else from showEvent(), collects the folders and sets the
// choices to match the kind of list. Row i of the folder model is folder i of m_folders, and
// selecting, filtering and marking rely on that. "Mark" turns the controls into criteria, runs the
// marking through m_services.runStep, reports changes to the window and closes the dialog once the
// marks are applied.
const char *const kUnspecified
    = QT_TRANSLATE_NOOP("tessary::window::SmartMarkerDialog", "(Unspecified)");
constexpr int kFolderPage = 1; // "&More": the pattern, the folders and "Keep at least one"

// The first text of an entry equals the object name given to the control when it is built, so
// renaming a control means changing it here as well.
constexpr ControlTooltip kSmartMarkerTooltips[] = {
    {"cmbPattern", QT_TRANSLATE_NOOP("ControlTooltip", "e.g.: *.jpg; a*.gif")},
    {"cmdGetSelections",
     QT_TRANSLATE_NOOP("ControlTooltip", "Get selected folders from result list.")},
    {"cmdMark",
     QT_TRANSLATE_NOOP("ControlTooltip", "Mark those files fulfilling the above criteria.")},
};

constexpr int kTipAutoPopMs = 20000;
constexpr int kTipMaxWidth = 360;

// The order of the items matters: criteria() casts the current index straight to an enum, with
// "(Unspecified)" at 0. A new or moved item has to keep step with that enum.
QComboBox *makeList(QWidget *parent, const char *name, const QString &label,
                    const QStringList &items)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setAccessibleName(label);
    list->addItems(items);
    return list;
}

// Push buttons in a QDialog are auto-default unless told otherwise, and a focused one would then
// take Enter for itself. Turning this off leaves Enter to the default button, "Mark".
QPushButton *makeButton(QWidget *parent, const QString &caption, const char *name)
{
    QPushButton *button = MakeButton(parent, caption, name);
    button->setAutoDefault(false);
    return button;
}

QLabel *labelFor(QWidget *parent, const QString &caption, QWidget *buddy)
{
    auto *label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    return label;
}

// Reads the bytes as UTF-8. Bytes that are not valid UTF-8 turn into replacement characters, so
// the result is for display and cannot be turned back into the folder.
QString fromBytes(const std::string &bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

// The folder list: the folder texts (shown decoded; the bytes stay in the
// collection) and how many rows of the visible list each holds, counting the
// sub-folders too while "Sub-folder" is ticked.
class SmartMarkerFolderModel final : public QAbstractTableModel
{
public:
    SmartMarkerFolderModel(const results::MarkerFolders &folders, QObject *parent)
        : QAbstractTableModel(parent)
        , m_folders(folders)
    {
    }

    // The reset makes an attached view forget its selection and its hidden rows, so a filter has
    // to be applied again afterwards.
    void setTexts(std::vector<QString> texts)
    {
        beginResetModel();
        m_texts = std::move(texts);
        endResetModel();
    }
    // The flag affects the counts in column 1 and nothing else, so the folder texts are not
    // announced as changed. An empty list has no last row to name in the signal, hence the check.
    void setSubFolder(bool subFolder)
    {
        m_subFolder = subFolder;
        if (!m_texts.empty())
            emit dataChanged(index(0, 1), index(rowCount() - 1, 1));
    }

    // The table is flat: a valid parent is a cell, and cells have no children.
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_texts.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : 2;
    }
    // A row must exist both in the texts and in the collection, because the two are replaced at
    // different moments of a load.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount()
            || static_cast<std::size_t>(index.row()) >= m_folders.size())
            return {};
        const auto row = static_cast<std::size_t>(index.row());
        if (role == Qt::TextAlignmentRole && index.column() == 1)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        if (index.column() == 0)
            return m_texts[row];
        // A folder with 3 rows of its own and 2 more in a sub-folder shows 5 while the flag is set
        // and 3 otherwise.
        return QVariant::fromValue<qlonglong>(m_subFolder ? m_folders.rowsInOrBelow(row)
                                                          : m_folders.rowsIn(row));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return section == 0 ? SmartMarkerDialog::tr("Folders") : SmartMarkerDialog::tr("Files");
    }

private:
    // Refers to the dialog's m_folders, which a load assigns in place, so the reference stays good
    // while the contents change under it.
    const results::MarkerFolders &m_folders;
    std::vector<QString> m_texts;
    // Starts true to agree with the "Sub-folder" box, which is ticked before its signal is
    // connected.
    bool m_subFolder = true;
};

// Members are initialized in the order of their declaration: the controls come before m_services,
// so their initializers must not use it, and m_folders exists before the model takes a reference
// to it. The list, settings, store and message services are held by reference and must outlive the
// dialog.
SmartMarkerDialog::SmartMarkerDialog(const SmartMarkerServices &services, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , optionTabs(new QTabBar(this))
    , dateCombo(makeList(this, "lstDate", tr("By Date:"),
                         {tr(kUnspecified), tr("Newer File"), tr("Older File")}))
    , sizeCombo(makeList(this, "lstSize", tr("By Size:"),
                         {tr(kUnspecified), tr("Largest File"), tr("Smallest File")}))
    , versionCombo(makeList(this, "lstVer", tr("By Version:"),
                            {tr(kUnspecified), tr("Newer Version"), tr("Older Version")}))
    , patternCombo(makeList(this, "cmbPattern", tr("By Pattern:"), {}))
    , folderFilterEdit(new QLineEdit(this))
    , folderTree(new QTreeView(this))
    , subFolderBox(MakeCheckBox(this, tr("Sub-folder"), "chkSubFolder"))
    , getSelectionsButton(makeButton(this, tr("Get selections"), "cmdGetSelections"))
    , selectAllButton(makeButton(this, tr("Select All"), "cmdSelAll"))
    , clearAllButton(makeButton(this, tr("Clear All"), "cmdClrAll"))
    , keepOneBox(MakeCheckBox(this, tr("Keep at least one:"), "chkLeaveAtLeast1"))
    , keepDateCombo(makeList(this, "lstLeaveDate", tr("Date:"),
                             {tr(kUnspecified), tr("Keep Newest Files"), tr("Keep Oldest Files")}))
    , keepVersionCombo(
          makeList(this, "lstLeaveVer", tr("Version:"),
                   {tr(kUnspecified), tr("Keep Newest Version"), tr("Keep Oldest Version")}))
    , helpButton(makeButton(this, tr("&Help (F1)"), "cmdHelp"))
    , clearMarksButton(makeButton(this, tr("&Clear Marks"), "cmdClearMarks"))
    , markButton(makeButton(this, tr("Mark"), "cmdMark"))
    , cancelButton(makeButton(this, tr("Close"), "CancelButton"))
    , m_services(services)
    , m_folderModel(new SmartMarkerFolderModel(m_folders, this))
    , m_frames(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("frmSmartDel"));
    setWindowTitle(tr("Smart Marking"));
    setModal(true);
    optionTabs->setObjectName(QStringLiteral("TabOptions"));
    optionTabs->setAccessibleName(tr("Marking Criteria"));
    optionTabs->addTab(tr("&Basic"));
    optionTabs->addTab(tr("&More"));
    // Pages are added in the order of the tabs, since one index serves the tab bar, optionFrames
    // and m_frames, and kFolderPage counts on it too. Both sides start at page 0, so nothing needs
    // to be synchronized before connectControls() runs.
    optionFrames = {buildBasicFrame(), buildMoreFrame()};
    optionFrames[0]->setAccessibleName(tr("Basic"));
    optionFrames[1]->setAccessibleName(tr("More"));
    for (std::size_t i = 0; i < optionFrames.size(); ++i) {
        optionFrames[i]->setObjectName(QStringLiteral("frmOptions%1").arg(i));
        m_frames->addWidget(optionFrames[i]);
    }
    QFont bold = markButton->font();
    bold.setBold(true);
    markButton->setFont(bold);
    // Enter marks, wherever in the dialog it is pressed.
    markButton->setDefault(true);

    auto *heading = new QLabel(tr("Marking Criteria"), this);
    heading->setFont(bold);
    auto *pages = new QFrame(this);
    pages->setFrameShape(QFrame::StyledPanel);
    auto *pagesLayout = new QVBoxLayout(pages);
    pagesLayout->addWidget(m_frames);
    auto *toDo = new QLabel(tr("To Do: Choose Delete/Move from [Result file] "
                               "menu/[Task] button after marking files to clean up "
                               "files."),
                            this);
    toDo->setWordWrap(true);
    auto *addsMarks = new QLabel(tr("\"Mark\" adds to the marks already set; "
                                    "\"Clear Marks\" removes them first."),
                                 this);
    addsMarks->setObjectName(QStringLiteral("lblAddsMarks"));
    addsMarks->setWordWrap(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(helpButton);
    buttons->addStretch();
    buttons->addWidget(clearMarksButton);
    buttons->addWidget(markButton);
    buttons->addWidget(cancelButton);

    auto *layout = new QVBoxLayout(this);
    // The dialog takes the size its contents ask for and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(heading);
    layout->addWidget(
        new QLabel(tr("Mark those files fulfilling the following requirement:"), this));
    layout->addWidget(optionTabs);
    layout->addWidget(pages);
    layout->addWidget(toDo);
    layout->addWidget(addsMarks);
    layout->addLayout(buttons);
    connectControls();
}

// The folder model reads the collection, which goes before the dialog's
// children do: the list is emptied first.
SmartMarkerDialog::~SmartMarkerDialog()
{
    m_folderModel->setTexts({});
}

QWidget *SmartMarkerDialog::buildBasicFrame()
{
    auto *frame = new QWidget(this);
    auto *grid = new QGridLayout(frame);
    const std::array<std::pair<QString, QComboBox *>, 3> rows
        = {{{tr("By Date:"), dateCombo},
            {tr("By Size:"), sizeCombo},
            {tr("By Version:"), versionCombo}}};
    for (int row = 0; row < 3; ++row) {
        const auto &[caption, list] = rows[static_cast<std::size_t>(row)];
        grid->addWidget(labelFor(frame, caption, list), row, 0);
        grid->addWidget(list, row, 1);
    }
    // Column 2 and row 3 hold nothing; they take up the spare room, which keeps the lists together
    // at the top left.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);
    return frame;
}

QWidget *SmartMarkerDialog::buildMoreFrame()
{
    auto *frame = new QWidget(this);
    PrepareHistoryCombo(patternCombo);
    patternCombo->setMinimumWidth(280);
    folderTree->setObjectName(QStringLiteral("lstFolder"));
    folderTree->setAccessibleName(tr("By Folder:"));
    folderTree->setModel(m_folderModel);
    // The model has no child rows, so the tree is set up to look and act like a plain list with
    // columns.
    folderTree->setRootIsDecorated(false);
    folderTree->setItemsExpandable(false);
    // Lets the view measure one row instead of every row, which matters with many folders. It
    // holds as long as the rows are equally high.
    folderTree->setUniformRowHeights(true);
    folderTree->setAllColumnsShowFocus(true);
    folderTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    folderTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    folderTree->header()->setStretchLastSection(false);
    folderTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    folderTree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    folderTree->setMinimumSize(480, 240);
    // Both ends of a long folder stay readable; the tooltip holds all of it.
    folderTree->setTextElideMode(Qt::ElideMiddle);
    folderFilterEdit->setObjectName(QStringLiteral("txtFolderFilter"));
    folderFilterEdit->setAccessibleName(tr("Show folders containing"));
    folderFilterEdit->setPlaceholderText(tr("Show folders containing..."));
    folderFilterEdit->setClearButtonEnabled(true);
    // The clear button is a child that the line edit creates in setClearButtonEnabled(true), so it
    // can be found and named after that call and not before.
    for (QToolButton *clear : folderFilterEdit->findChildren<QToolButton *>())
        clear->setAccessibleName(tr("Show every folder"));
    // Set before connectControls(), so no signal reaches the model here; its own flag already
    // starts as true.
    subFolderBox->setChecked(true);
    keepOneBox->setChecked(true);

    auto *folderButtons = new QVBoxLayout;
    for (QWidget *control : std::initializer_list<QWidget *>{subFolderBox, getSelectionsButton,
                                                             selectAllButton, clearAllButton})
        folderButtons->addWidget(control);
    folderButtons->addStretch();
    auto *keep = new QHBoxLayout;
    keep->addWidget(keepOneBox);
    keep->addWidget(labelFor(frame, tr("Date:"), keepDateCombo));
    keep->addWidget(keepDateCombo);
    keep->addWidget(labelFor(frame, tr("Version:"), keepVersionCombo));
    keep->addWidget(keepVersionCombo);
    keep->addStretch();

    auto *grid = new QGridLayout(frame);
    grid->addWidget(labelFor(frame, tr("By Pattern:"), patternCombo), 0, 0);
    grid->addWidget(patternCombo, 0, 1, Qt::AlignLeft);
    grid->addWidget(labelFor(frame, tr("By Folder:"), folderTree), 1, 0);
    grid->addWidget(new QLabel(tr("For multiple selection, hold Ctrl / Shift and click desired "
                                  "items."),
                               frame),
                    1, 1);
    grid->addWidget(folderFilterEdit, 2, 0, 1, 2);
    grid->addWidget(folderTree, 3, 0, 1, 2);
    grid->addLayout(folderButtons, 3, 2);
    grid->addLayout(keep, 4, 0, 1, 3);
    return frame;
}

void SmartMarkerDialog::connectControls()
{
    connect(optionTabs, &QTabBar::currentChanged, this, &SmartMarkerDialog::showOptionFrame);
    // activated is sent for a choice made by the user, not for an index set in code, so filling
    // the list does not apply a history entry.
    connect(patternCombo, &QComboBox::activated, this, [this](int index) {
        ApplyHistoryChoice(patternCombo, index, m_services.fileTypePresets);
    });
    connect(subFolderBox, &QCheckBox::toggled, this,
            [this](bool ticked) { m_folderModel->setSubFolder(ticked); });
    connect(getSelectionsButton, &QPushButton::clicked, this,
            &SmartMarkerDialog::takeSelectedFolders);
    connect(selectAllButton, &QPushButton::clicked, this, [this] { selectAllFolders(true); });
    connect(clearAllButton, &QPushButton::clicked, this, [this] { selectAllFolders(false); });
    connect(folderFilterEdit, &QLineEdit::textChanged, this, &SmartMarkerDialog::filterFolders);
    connect(clearMarksButton, &QPushButton::clicked, this, &SmartMarkerDialog::clearMarks);
    connect(markButton, &QPushButton::clicked, this, &SmartMarkerDialog::markMatchingFiles);
    connect(helpButton, &QPushButton::clicked, this, &SmartMarkerDialog::openHelp);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &SmartMarkerDialog::openHelp);
    // The hint asks for the tooltips through a function because setUpTooltips() replaces the
    // object on a load. The answer is null while tooltips are turned off or have not been created.
    AttachListHint(
        folderTree,
        [this]() -> Tooltips * {
            return m_services.settings.noTooltips == 1 ? nullptr : m_tooltips.get();
        },
        ListHintKind::FolderList);
}

bool SmartMarkerDialog::loadFolders()
{
    m_loaded = true;
    for (QComboBox *list : {sizeCombo, versionCombo, dateCombo, keepVersionCombo})
        list->setCurrentIndex(0);
    // Index 1 is "Keep Newest Files". As "Keep at least one" starts ticked, this gives it the date
    // or version choice that markMatchingFiles() asks for.
    keepDateCombo->setCurrentIndex(1);
    using results::ResultListId;
    const ResultListId id = m_services.list.id();
    // Disabling a list also takes it out of the criteria: criteria() reads a disabled list as 0,
    // whatever its index.
    sizeCombo->setEnabled(id == ResultListId::SameName || id == ResultListId::Portions);
    const bool versions = m_services.list.tag == "Ver";
    versionCombo->setEnabled(versions);
    keepVersionCombo->setEnabled(versions);
    if (!fillFolderList())
        return false;
    fillPatternCombo();
    setUpTooltips();
    return true;
}

// Shows the folders after a complete load and not before. When the step did not run or was
// cancelled, the model stays empty, the tree stays hidden and the caller gets false.
bool SmartMarkerDialog::fillFolderList()
{
    // Emptied before m_folders is replaced: the model reads its counts from that collection, and
    // the step lets the user interface run in between.
    m_folderModel->setTexts({});
    folderTree->hide();
    std::vector<QString> texts;
    bool finished = false;
    const bool ran
        = m_services.runStep(OperationKind::SmartMarkerLoad, [&](engine::TaskHost &host) {
              m_folders = results::CollectFolders(m_services.list);
              finished = loadFolderTexts(host, texts);
          });
    // Two different failures: ran is false when another operation holds the window, finished is
    // false when the user cancelled this one.
    if (!ran || !finished)
        return false;
    m_folderModel->setTexts(std::move(texts));
    // The new texts reset the view and with it the hidden rows, so text left in the filter box is
    // applied again before the tree is shown.
    filterFolders(folderFilterEdit->text());
    folderTree->show();
    return true;
}

// The texts of the collected folders, one after another with the progress
// shown in the main window; false when a cancel stopped it.
bool SmartMarkerDialog::loadFolderTexts(engine::TaskHost &host, std::vector<QString> &texts) const
{
    // The progress belongs to the host and is shared with the window, so this method fills it in
    // at the start and puts it back to idle on both ways out.
    engine::ProgressState &progress = host.progress();
    const std::size_t count = m_folders.size();
    progress.startTime = std::chrono::steady_clock::now();
    progress.progressText = {engine::Message(
        "Progress",
        QT_TRANSLATE_NOOP("Progress", "Smart Marker - loading [value] of %1 folders..."),
        {std::to_string(count)})};
    progress.itemCount = static_cast<std::int64_t>(count);
    progress.position = 0;
    progress.ticking = true;
    texts.reserve(count);
    bool finished = true;
    // Yielding after every folder keeps the window alive and lets a cancel arrive. With 3 folders
    // and a cancel during the second, texts holds 2 entries, position is 2 and the result is
    // false. A cancel during the last folder also gives false, while an empty collection gives
    // true.
    for (std::size_t i = 0; i < count && finished; ++i) {
        texts.push_back(fromBytes(m_folders.folder(i)));
        progress.position = static_cast<std::int64_t>(i) + 1;
        host.yieldToUi();
        finished = !host.cancelRequested();
    }
    // Reached after a cancel as well, so the window does not keep showing a load that has ended.
    progress.ticking = false;
    progress.position = -1;
    progress.percent = 0;
    progress.statusText
        = engine::Message("Progress", QT_TRANSLATE_NOOP("Progress", "Tessary is ready."));
    return finished;
}

void SmartMarkerDialog::fillPatternCombo()
{
    const QStringList history
        = ReadHistorySection(m_services.store, kPatternHistorySection, m_services.fileTypePresets);
    FillHistoryCombo(patternCombo, history, m_services.fileTypePresets);
}

void SmartMarkerDialog::setUpTooltips()
{
    // The old object goes first, so a load after tooltips were turned off leaves none behind, and
    // tooltip() then returns null.
    m_tooltips.reset();
    if (m_services.settings.noTooltips == 1)
        return;
    m_tooltips = std::make_unique<Tooltips>();
    m_tooltips->create(this);
    m_tooltips->setDelayTime(Tooltips::kDelayAutoPop, kTipAutoPopMs);
    m_tooltips->setMaxTipWidth(kTipMaxWidth);
    RegisterTooltipControls(*m_tooltips, this);
    ApplyTooltipTexts(*m_tooltips, this, kSmartMarkerTooltips);
}

// Loading comes before showing, so a load that is cancelled here ends in Rejected without the
// dialog appearing.
int SmartMarkerDialog::exec()
{
    if (!m_loaded && !loadFolders())
        return QDialog::Rejected;
    return QDialog::exec();
}

void SmartMarkerDialog::showEvent(QShowEvent *event)
{
    // Covers a dialog opened with show() or open(), which do not pass through exec().
    if (!m_loaded)
        loadFolders();
    // Centers on the part of the screen left free by task bars. With 1920 x 1040 free from (0, 0)
    // and a dialog of 600 x 500, the centers are (959, 519) and (299, 249), so it moves to (660,
    // 270).
    if (QScreen *shown = screen())
        move(shown->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
    // The folders are what a user picks first: their page is shown and the
    // list has the focus.
    optionTabs->setCurrentIndex(kFolderPage);
    // By now the tab change has brought up the tree's page through showOptionFrame(), so the focus
    // goes to a visible control.
    folderTree->setFocus(Qt::OtherFocusReason);
}

// A tab bar reports -1 when it has no current tab; the range check leaves the page as it is then.
void SmartMarkerDialog::showOptionFrame(int index)
{
    if (index < 0 || index >= static_cast<int>(optionFrames.size()))
        return;
    currentOptionFrame = index;
    m_frames->setCurrentIndex(index);
}

// Returns the original bytes from the collection instead of the decoded texts, so folders that are
// not valid UTF-8 still match. Rows hidden by the filter count too if they are selected.
std::vector<std::string> SmartMarkerDialog::selectedFolders() const
{
    std::vector<int> rows;
    for (const QModelIndex &index : folderTree->selectionModel()->selectedRows(0))
        rows.push_back(index.row());
    // The selection model gives rows in the order of its ranges, which follows the user's clicks;
    // sorting restores list order.
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> folders;
    folders.reserve(rows.size());
    for (const int row : rows)
        folders.push_back(m_folders.folder(static_cast<std::size_t>(row)));
    return folders;
}

// Selects the folders of the rows selected in the result list. They are added to the present
// selection, and a folder hidden by the filter is selected as well.
void SmartMarkerDialog::takeSelectedFolders()
{
    std::vector<std::size_t> found = results::FoldersOfSelectedRows(m_services.list, m_folders);
    // The runs below are found by comparing neighbours, which needs ascending order.
    std::sort(found.begin(), found.end());
    // One range per run of adjacent rows keeps a large selection cheap.
    QItemSelection selection;
    // Folders 2, 3, 4 and 7 become two ranges, 2 to 4 and 7 to 7. The index then moves past the
    // whole run, so no folder is visited twice.
    for (std::size_t i = 0; i < found.size();) {
        std::size_t last = i;
        while (last + 1 < found.size() && found[last + 1] == found[last] + 1)
            ++last;
        // The model can have fewer rows than the collection, for instance none after a cancelled
        // load. Checking the end of the run is enough, as its start is not greater.
        if (found[last] < static_cast<std::size_t>(m_folderModel->rowCount()))
            selection.select(m_folderModel->index(static_cast<int>(found[i]), 0),
                             m_folderModel->index(static_cast<int>(found[last]), 1));
        i = last + 1;
    }
    folderTree->selectionModel()->select(selection, QItemSelectionModel::Select);
    folderTree->setFocus();
}

void SmartMarkerDialog::selectAllFolders(bool selected)
{
    // Clearing also drops folders the filter hides, so none stays selected out of sight.
    if (!selected) {
        folderTree->clearSelection();
    } else if (folderFilterEdit->text().isEmpty()) {
        folderTree->selectAll();
    } else {
        // With a filter, the rows in view replace the whole selection: folders picked earlier and
        // now hidden are deselected, unlike when the filter text changes.
        QItemSelection shown;
        for (int row = 0; row < m_folderModel->rowCount(); ++row)
            if (!folderTree->isRowHidden(row, {}))
                shown.select(m_folderModel->index(row, 0), m_folderModel->index(row, 1));
        folderTree->selectionModel()->select(shown, QItemSelectionModel::ClearAndSelect);
    }
    folderTree->setFocus();
}

// Folders left out keep their selection: a user may pick from one part of
// the list, then narrow it to another.
void SmartMarkerDialog::filterFolders(const QString &text)
{
    // An empty text is contained in every folder text, so clearing the filter shows all rows
    // again. The text "pho" keeps "D:\Photos" and hides "D:\Music".
    for (int row = 0; row < m_folderModel->rowCount(); ++row) {
        const QString folder = m_folderModel->index(row, 0).data().toString();
        folderTree->setRowHidden(row, {}, !folder.contains(text, Qt::CaseInsensitive));
    }
}

void SmartMarkerDialog::clearMarks()
{
    // Marking yields to the user interface, so a click can arrive while the list is being worked
    // on; it is ignored then.
    if (m_marking)
        return;
    // A result of 0 means no mark was set: the window is not asked to refresh, and marksChanged()
    // keeps its value.
    if (results::SetAllMarks(m_services.list, false) == 0)
        return;
    m_marksChanged = true;
    if (m_services.listChanged)
        m_services.listChanged(false);
}

void SmartMarkerDialog::openHelp()
{
    if (m_services.openHelp)
        m_services.openHelp(m_services.helpPage, this);
}

results::SmartMarkCriteria SmartMarkerDialog::criteria() const
{
    // A disabled list counts as "(Unspecified)" even if its index is 2, and -1, a list without a
    // current item, becomes 0 before the cast to an enum.
    const auto choice = [](const QComboBox *list) {
        return list->isEnabled() ? std::max(list->currentIndex(), 0) : 0;
    };
    results::SmartMarkCriteria c;
    c.folders = selectedFolders();
    c.subFolder = subFolderBox->isChecked();
    c.pattern = patternCombo->currentText().toUtf8().toStdString();
    c.keepAtLeastOne = keepOneBox->isChecked();
    c.leaveDate = static_cast<results::KeepDate>(choice(keepDateCombo));
    c.keepVersion = static_cast<results::KeepVersion>(choice(keepVersionCombo));
    c.byDate = static_cast<results::ByDate>(choice(dateCombo));
    c.bySize = static_cast<results::BySize>(choice(sizeCombo));
    c.byVersion = static_cast<results::ByVersion>(choice(versionCombo));
    return c;
}

// Esc, "Close" and the close button of the title bar all end up here, so this one check covers
// them.
void SmartMarkerDialog::reject()
{
    if (!m_marking)
        QDialog::reject();
}

void SmartMarkerDialog::markMatchingFiles()
{
    if (m_marking)
        return;
    // The criteria are taken once, before any message appears, and the same value is checked and
    // then used for marking.
    const results::SmartMarkCriteria c = criteria();
    // Stops before anything is marked and flashes the date list, which is enabled for every kind
    // of list, while the version list may not be.
    if (results::KeepCriterionMissing(c)) {
        m_services.messages.show(
            {tr("You have select keep at least one file, please select either by "
                "date or version."),
             QString(), desktop::MsgIcon::Information, desktop::MsgButtons::OK});
        FlashControl(keepDateCombo);
        return;
    }
    // This is advice and not a condition: marking goes on after the reminder.
    if (!keepOneBox->isChecked())
        Remind(m_services.reminders, m_services.settings.dontShowOriginalAndDuplicateTipSmartMarker,
               tr("Both original and duplicate files are included in the result "
                  "list, it is recommended to keep at least one duplicate file. To "
                  "do this automatically, select 'Keep at least one'."),
               tr("Smart Marker"), kReminderTip);
    markWith(c);
}

// Runs the marking as an operation and reports its result. The outcome starts as cancelled and
// unchanged, so a step that never ran passes through the checks below without any effect.
void SmartMarkerDialog::markWith(const results::SmartMarkCriteria &c)
{
    // Not run (another operation runs): nothing changed.
    results::SmartMarkOutcome outcome{results::SmartMarkStatus::Cancelled, false, 0};
    QString failure;
    // Blocks closing, clearing and a second "Mark" for as long as the step yields to the user
    // interface.
    m_marking = true;
    // Both handlers swallow the exception, so m_marking is always reset below and nothing is
    // thrown through Qt's event loop.
    try {
        m_services.runStep(OperationKind::GroupMarking, [&](engine::TaskHost &host) {
            outcome = results::SmartMark(m_services.list, c, host);
        });
    } catch (const std::exception &error) {
        failure = QString::fromLocal8Bit(error.what());
        // How far the step got is unknown after an exception. Reporting the rows as reordered
        // makes the window show the list anew in case it had already been sorted.
        outcome = {results::SmartMarkStatus::Cancelled, true, 0};
    } catch (...) {
        failure = tr("Unexpected error.");
        outcome = {results::SmartMarkStatus::Cancelled, true, 0};
    }
    m_marking = false;
    // Checked apart from the status, because the rows may have been sorted even if the marks were
    // not applied. It comes before the error message, so the window behind the message already
    // shows the current order.
    if ((outcome.reordered || outcome.changed > 0) && m_services.listChanged)
        m_services.listChanged(outcome.reordered);
    if (!failure.isEmpty())
        m_services.messages.show(
            {failure, QString(), desktop::MsgIcon::Critical, desktop::MsgButtons::OK});
    // After a cancel or an error the dialog stays open with its choices, ready for another try,
    // and the pattern is not stored.
    if (outcome.status != results::SmartMarkStatus::Applied)
        return;
    m_marksChanged = true;
    saveHistory();
    accept();
}

// The pattern is first added to the combo box, and the entries written to the store are then read
// back from it, so the order of the two calls matters.
void SmartMarkerDialog::saveHistory()
{
    AddToHistory(patternCombo, m_services.fileTypePresets);
    WriteHistorySection(m_services.store, kPatternHistorySection, HistoryEntries(patternCombo));
}

} // namespace tessary::window
