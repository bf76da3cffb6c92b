#include "window/smart_marker_dialog.h"

#include "engine/search_host.h"
#include "results/marking.h"
#include "window/form_helpers.h"
#include "window/histories.h"
#include "window/my_msg_box.h"
#include "window/settings.h"
#include "window/tooltips.h"
#include "shell/message_service.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <exception>

namespace tessary::window {

namespace {

const QString kUnspecified = QStringLiteral("(Unspecified)");
constexpr int kFolderPage = 1; // "&More": the pattern, the folders and "Keep at least one"

constexpr ControlTooltip kSmartMarkerTooltips[] = {
    {"cmbPattern", "e.g.: *.jpg; a*.gif"},
    {"cmdGetSelections", "Get selected folders from result list."},
    {"cmdMark", "Mark those files fulfilling the above criteria."},
};

constexpr int kTipAutoPopMs = 20000;
constexpr int kTipMaxWidth = 360;

QComboBox *makeList(QWidget *parent, const char *name, const QString &label,
                    const QStringList &items)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setAccessibleName(label);
    list->addItems(items);
    return list;
}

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

    void setTexts(std::vector<QString> texts)
    {
        beginResetModel();
        m_texts = std::move(texts);
        endResetModel();
    }
    void setSubFolder(bool subFolder)
    {
        m_subFolder = subFolder;
        if (!m_texts.empty())
            emit dataChanged(index(0, 1), index(rowCount() - 1, 1));
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_texts.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : 2;
    }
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
        return QVariant::fromValue<qlonglong>(m_subFolder ? m_folders.rowsInOrBelow(row)
                                                          : m_folders.rowsIn(row));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return section == 0 ? QStringLiteral("Folders") : QStringLiteral("Files");
    }

private:
    const results::MarkerFolders &m_folders;
    std::vector<QString> m_texts;
    bool m_subFolder = true;
};

frmSmartDel::frmSmartDel(const SmartMarkerServices &services, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , TabOptions(new QTabBar(this))
    , lstDate(makeList(this, "lstDate", QStringLiteral("By Date:"),
                       {kUnspecified, QStringLiteral("Newer File"), QStringLiteral("Older File")}))
    , lstSize(
          makeList(this, "lstSize", QStringLiteral("By Size:"),
                   {kUnspecified, QStringLiteral("Largest File"), QStringLiteral("Smallest File")}))
    , lstVer(makeList(
          this, "lstVer", QStringLiteral("By Version:"),
          {kUnspecified, QStringLiteral("Newer Version"), QStringLiteral("Older Version")}))
    , cmbPattern(makeList(this, "cmbPattern", QStringLiteral("By Pattern:"), {}))
    , lstFolder(new QTreeView(this))
    , chkSubFolder(MakeCheckBox(this, QStringLiteral("Sub-folder"), "chkSubFolder"))
    , cmdGetSelections(makeButton(this, QStringLiteral("Get selections"), "cmdGetSelections"))
    , cmdSelAll(makeButton(this, QStringLiteral("Select All"), "cmdSelAll"))
    , cmdClrAll(makeButton(this, QStringLiteral("Clear All"), "cmdClrAll"))
    , chkLeaveAtLeast1(MakeCheckBox(this, QStringLiteral("Keep at least one:"), "chkLeaveAtLeast1"))
    , lstLeaveDate(makeList(
          this, "lstLeaveDate", QStringLiteral("Date:"),
          {kUnspecified, QStringLiteral("Keep Newest Files"), QStringLiteral("Keep Oldest Files")}))
    , lstLeaveVer(makeList(this, "lstLeaveVer", QStringLiteral("Version:"),
                           {kUnspecified, QStringLiteral("Keep Newest Version"),
                            QStringLiteral("Keep Oldest Version")}))
    , cmdHelp(makeButton(this, QStringLiteral("&Help (F1)"), "cmdHelp"))
    , cmdClearMarks(makeButton(this, QStringLiteral("&Clear Marks"), "cmdClearMarks"))
    , cmdMark(makeButton(this, QStringLiteral("Mark"), "cmdMark"))
    , CancelButton(makeButton(this, QStringLiteral("Close"), "CancelButton"))
    , m_services(services)
    , m_folderModel(new SmartMarkerFolderModel(m_folders, this))
    , m_frames(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("frmSmartDel"));
    setWindowTitle(QStringLiteral("Smart Marking"));
    setModal(true);
    TabOptions->setObjectName(QStringLiteral("TabOptions"));
    TabOptions->setAccessibleName(QStringLiteral("Marking Criteria"));
    TabOptions->addTab(QStringLiteral("&Basic"));
    TabOptions->addTab(QStringLiteral("&More"));
    frmOptions = {buildBasicFrame(), buildMoreFrame()};
    frmOptions[0]->setAccessibleName(QStringLiteral("Basic"));
    frmOptions[1]->setAccessibleName(QStringLiteral("More"));
    for (std::size_t i = 0; i < frmOptions.size(); ++i) {
        frmOptions[i]->setObjectName(QStringLiteral("frmOptions%1").arg(i));
        m_frames->addWidget(frmOptions[i]);
    }
    QFont bold = cmdMark->font();
    bold.setBold(true);
    cmdMark->setFont(bold);
    // Enter marks, wherever in the dialog it is pressed.
    cmdMark->setDefault(true);

    auto *heading = new QLabel(QStringLiteral("Marking Criteria"), this);
    heading->setFont(bold);
    auto *pages = new QFrame(this);
    pages->setFrameShape(QFrame::StyledPanel);
    auto *pagesLayout = new QVBoxLayout(pages);
    pagesLayout->addWidget(m_frames);
    auto *toDo = new QLabel(QStringLiteral("To Do: Choose Delete/Move from [Result file] "
                                           "menu/[Task] button after marking files to clean up "
                                           "files."),
                            this);
    toDo->setWordWrap(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    buttons->addWidget(cmdClearMarks);
    buttons->addWidget(cmdMark);
    buttons->addWidget(CancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(heading);
    layout->addWidget(
        new QLabel(QStringLiteral("Mark those files fulfilling the following requirement:"), this));
    layout->addWidget(TabOptions);
    layout->addWidget(pages);
    layout->addWidget(toDo);
    layout->addLayout(buttons);
    connectControls();
}

// The folder model reads the collection, which goes before the dialog's
// children do: the list is emptied first.
frmSmartDel::~frmSmartDel()
{
    m_folderModel->setTexts({});
}

QWidget *frmSmartDel::buildBasicFrame()
{
    auto *frame = new QWidget(this);
    auto *grid = new QGridLayout(frame);
    const std::array<std::pair<QString, QComboBox *>, 3> rows
        = {{{QStringLiteral("By Date:"), lstDate},
            {QStringLiteral("By Size:"), lstSize},
            {QStringLiteral("By Version:"), lstVer}}};
    for (int row = 0; row < 3; ++row) {
        const auto &[caption, list] = rows[static_cast<std::size_t>(row)];
        grid->addWidget(labelFor(frame, caption, list), row, 0);
        grid->addWidget(list, row, 1);
    }
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);
    return frame;
}

QWidget *frmSmartDel::buildMoreFrame()
{
    auto *frame = new QWidget(this);
    PrepareHistoryCombo(cmbPattern);
    cmbPattern->setMinimumWidth(280);
    lstFolder->setObjectName(QStringLiteral("lstFolder"));
    lstFolder->setAccessibleName(QStringLiteral("By Folder:"));
    lstFolder->setModel(m_folderModel);
    lstFolder->setRootIsDecorated(false);
    lstFolder->setItemsExpandable(false);
    lstFolder->setUniformRowHeights(true);
    lstFolder->setAllColumnsShowFocus(true);
    lstFolder->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstFolder->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstFolder->header()->setStretchLastSection(false);
    lstFolder->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lstFolder->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    lstFolder->setMinimumSize(480, 180);
    chkSubFolder->setChecked(true);
    chkLeaveAtLeast1->setChecked(true);

    auto *folderButtons = new QVBoxLayout;
    for (QWidget *control :
         std::initializer_list<QWidget *>{chkSubFolder, cmdGetSelections, cmdSelAll, cmdClrAll})
        folderButtons->addWidget(control);
    folderButtons->addStretch();
    auto *keep = new QHBoxLayout;
    keep->addWidget(chkLeaveAtLeast1);
    keep->addWidget(labelFor(frame, QStringLiteral("Date:"), lstLeaveDate));
    keep->addWidget(lstLeaveDate);
    keep->addWidget(labelFor(frame, QStringLiteral("Version:"), lstLeaveVer));
    keep->addWidget(lstLeaveVer);
    keep->addStretch();

    auto *grid = new QGridLayout(frame);
    grid->addWidget(labelFor(frame, QStringLiteral("By Pattern:"), cmbPattern), 0, 0);
    grid->addWidget(cmbPattern, 0, 1, Qt::AlignLeft);
    grid->addWidget(labelFor(frame, QStringLiteral("By Folder:"), lstFolder), 1, 0);
    grid->addWidget(
        new QLabel(QStringLiteral("For multiple selection, hold Ctrl / Shift and click desired "
                                  "items."),
                   frame),
        1, 1);
    grid->addWidget(lstFolder, 2, 0, 1, 2);
    grid->addLayout(folderButtons, 2, 2);
    grid->addLayout(keep, 3, 0, 1, 3);
    return frame;
}

void frmSmartDel::connectControls()
{
    connect(TabOptions, &QTabBar::currentChanged, this, &frmSmartDel::TabOptions_Click);
    connect(cmbPattern, &QComboBox::activated, this, [this](int index) {
        HistoryComboClick(cmbPattern, index, m_services.fileTypePresets);
    });
    connect(chkSubFolder, &QCheckBox::toggled, this,
            [this](bool ticked) { m_folderModel->setSubFolder(ticked); });
    connect(cmdGetSelections, &QPushButton::clicked, this, &frmSmartDel::cmdGetSelections_Click);
    connect(cmdSelAll, &QPushButton::clicked, this, [this] { SelectAllFolders(true); });
    connect(cmdClrAll, &QPushButton::clicked, this, [this] { SelectAllFolders(false); });
    connect(cmdClearMarks, &QPushButton::clicked, this, &frmSmartDel::cmdClearMarks_Click);
    connect(cmdMark, &QPushButton::clicked, this, &frmSmartDel::cmdMark_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmSmartDel::cmdHelp_Click);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &frmSmartDel::cmdHelp_Click);
    AttachListHint(
        lstFolder,
        [this]() -> cTooltip * {
            return m_services.settings.NoTooltips == 1 ? nullptr : mTipSmart.get();
        },
        ListHintKind::FolderList);
}

bool frmSmartDel::LoadSmartMarker()
{
    m_loaded = true;
    for (QComboBox *list : {lstSize, lstVer, lstDate, lstLeaveVer})
        list->setCurrentIndex(0);
    lstLeaveDate->setCurrentIndex(1);
    using results::ResultListId;
    const ResultListId id = m_services.list.id();
    lstSize->setEnabled(id == ResultListId::SameName || id == ResultListId::Portions);
    const bool versions = m_services.list.tag == "Ver";
    lstVer->setEnabled(versions);
    lstLeaveVer->setEnabled(versions);
    if (!fillFolderList())
        return false;
    fillPatternCombo();
    setUpTooltips();
    return true;
}

bool frmSmartDel::fillFolderList()
{
    m_folderModel->setTexts({});
    lstFolder->hide();
    std::vector<QString> texts;
    bool finished = false;
    const bool ran
        = m_services.runStep(OperationKind::SmartMarkerLoad, [&](engine::SearchHost &host) {
              m_folders = results::CollectFolders(m_services.list);
              finished = loadFolderTexts(host, texts);
          });
    if (!ran || !finished)
        return false;
    m_folderModel->setTexts(std::move(texts));
    lstFolder->show();
    return true;
}

// The texts of the collected folders, one after another with the progress
// shown in the main window; false when a cancel stopped it.
bool frmSmartDel::loadFolderTexts(engine::SearchHost &host, std::vector<QString> &texts) const
{
    engine::ProgressState &progress = host.progress();
    const std::size_t count = m_folders.size();
    progress.mStartTime = std::chrono::steady_clock::now();
    progress.ProgressMsg
        = "Smart Marker - loading [value] of " + std::to_string(count) + " folders...";
    progress.pbItemsCnt = static_cast<std::int64_t>(count);
    progress.position = 0;
    progress.tmrProgress = true;
    texts.reserve(count);
    bool finished = true;
    for (std::size_t i = 0; i < count && finished; ++i) {
        texts.push_back(fromBytes(m_folders.folder(i)));
        progress.position = static_cast<std::int64_t>(i) + 1;
        host.yieldToUi();
        finished = !host.cancelRequested();
    }
    progress.tmrProgress = false;
    progress.position = -1;
    progress.pbMain = 0;
    progress.msgBar = "Tessary is ready.";
    return finished;
}

void frmSmartDel::fillPatternCombo()
{
    const QStringList history
        = ReadHistorySection(m_services.store, kPatternHistorySection, m_services.fileTypePresets);
    FillHistoryCombo(cmbPattern, history, m_services.fileTypePresets);
}

void frmSmartDel::setUpTooltips()
{
    mTipSmart.reset();
    if (m_services.settings.NoTooltips == 1)
        return;
    mTipSmart = std::make_unique<cTooltip>();
    mTipSmart->Create(this);
    mTipSmart->setDelayTime(cTooltip::kDelayAutoPop, kTipAutoPopMs);
    mTipSmart->setMaxTipWidth(kTipMaxWidth);
    RegisterTooltipControls(*mTipSmart, this);
    ApplyTooltipTexts(*mTipSmart, this, kSmartMarkerTooltips);
}

int frmSmartDel::exec()
{
    if (!m_loaded && !LoadSmartMarker())
        return QDialog::Rejected;
    return QDialog::exec();
}

void frmSmartDel::showEvent(QShowEvent *event)
{
    if (!m_loaded)
        LoadSmartMarker();
    if (QScreen *shown = screen())
        move(shown->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
    // The folders are what a user picks first: their page is shown and the
    // list has the focus.
    TabOptions->setCurrentIndex(kFolderPage);
    lstFolder->setFocus(Qt::OtherFocusReason);
}

void frmSmartDel::TabOptions_Click(int index)
{
    if (index < 0 || index >= static_cast<int>(frmOptions.size()))
        return;
    mIntCurOptFrame = index;
    m_frames->setCurrentIndex(index);
}

std::vector<std::string> frmSmartDel::selectedFolders() const
{
    std::vector<int> rows;
    for (const QModelIndex &index : lstFolder->selectionModel()->selectedRows(0))
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> folders;
    folders.reserve(rows.size());
    for (const int row : rows)
        folders.push_back(m_folders.folder(static_cast<std::size_t>(row)));
    return folders;
}

void frmSmartDel::cmdGetSelections_Click()
{
    std::vector<std::size_t> found = results::FoldersOfSelectedRows(m_services.list, m_folders);
    std::sort(found.begin(), found.end());
    // One range per run of adjacent rows keeps a large selection cheap.
    QItemSelection selection;
    for (std::size_t i = 0; i < found.size();) {
        std::size_t last = i;
        while (last + 1 < found.size() && found[last + 1] == found[last] + 1)
            ++last;
        if (found[last] < static_cast<std::size_t>(m_folderModel->rowCount()))
            selection.select(m_folderModel->index(static_cast<int>(found[i]), 0),
                             m_folderModel->index(static_cast<int>(found[last]), 1));
        i = last + 1;
    }
    lstFolder->selectionModel()->select(selection, QItemSelectionModel::Select);
    lstFolder->setFocus();
}

void frmSmartDel::SelectAllFolders(bool selected)
{
    if (selected)
        lstFolder->selectAll();
    else
        lstFolder->clearSelection();
    lstFolder->setFocus();
}

void frmSmartDel::cmdClearMarks_Click()
{
    if (m_marking)
        return;
    if (results::SetAllMarks(m_services.list, false) == 0)
        return;
    m_marksChanged = true;
    if (m_services.listChanged)
        m_services.listChanged(false);
}

void frmSmartDel::cmdHelp_Click()
{
    if (m_services.openHelp)
        m_services.openHelp(m_services.helpPage, this);
}

results::SmartMarkCriteria frmSmartDel::criteria() const
{
    const auto choice = [](const QComboBox *list) {
        return list->isEnabled() ? std::max(list->currentIndex(), 0) : 0;
    };
    results::SmartMarkCriteria c;
    c.folders = selectedFolders();
    c.subFolder = chkSubFolder->isChecked();
    c.pattern = cmbPattern->currentText().toUtf8().toStdString();
    c.keepAtLeastOne = chkLeaveAtLeast1->isChecked();
    c.leaveDate = static_cast<results::KeepDate>(choice(lstLeaveDate));
    c.leaveVer = static_cast<results::KeepVersion>(choice(lstLeaveVer));
    c.byDate = static_cast<results::ByDate>(choice(lstDate));
    c.bySize = static_cast<results::BySize>(choice(lstSize));
    c.byVersion = static_cast<results::ByVersion>(choice(lstVer));
    return c;
}

void frmSmartDel::reject()
{
    if (!m_marking)
        QDialog::reject();
}

void frmSmartDel::cmdMark_Click()
{
    if (m_marking)
        return;
    const results::SmartMarkCriteria c = criteria();
    if (results::KeepCriterionMissing(c)) {
        m_services.messages.show(
            {QStringLiteral("You have select keep at least one file, please select either by "
                            "date or version."),
             QString(), shell::MsgIcon::Information, shell::MsgButtons::OK});
        FlashControl(lstLeaveDate, m_services.flashWait);
        return;
    }
    if (!chkLeaveAtLeast1->isChecked())
        MyMsgBox(m_services.myMsgBox, m_services.settings.DontShowTipOrgNDupSM,
                 QStringLiteral("Both original and duplicate files are included in the result "
                                "list, it is recommended to keep at least one duplicate file. To "
                                "do this automatically, select 'Keep at least one'."),
                 QStringLiteral("Smart Marker"), kMsgBoxTip);
    markWith(c);
}

void frmSmartDel::markWith(const results::SmartMarkCriteria &c)
{
    // Not run (another operation runs): nothing changed.
    results::SmartMarkOutcome outcome{results::SmartMarkStatus::Cancelled, false, 0};
    QString failure;
    m_marking = true;
    try {
        m_services.runStep(OperationKind::GroupMarking, [&](engine::SearchHost &host) {
            outcome = results::SmartMark(m_services.list, c, host);
        });
    } catch (const std::exception &error) {
        failure = QString::fromLocal8Bit(error.what());
        outcome = {results::SmartMarkStatus::Cancelled, true, 0};
    } catch (...) {
        failure = QStringLiteral("Unexpected error.");
        outcome = {results::SmartMarkStatus::Cancelled, true, 0};
    }
    m_marking = false;
    if ((outcome.reordered || outcome.changed > 0) && m_services.listChanged)
        m_services.listChanged(outcome.reordered);
    if (!failure.isEmpty())
        m_services.messages.show(
            {failure, QString(), shell::MsgIcon::Critical, shell::MsgButtons::OK});
    if (outcome.status != results::SmartMarkStatus::Applied)
        return;
    m_marksChanged = true;
    saveHistory();
    accept();
}

void frmSmartDel::saveHistory()
{
    AddToHistory(cmbPattern, m_services.fileTypePresets);
    WriteHistorySection(m_services.store, kPatternHistorySection, HistoryEntries(cmbPattern));
}

} // namespace tessary::window
