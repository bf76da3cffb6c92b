/*
 * Builds the group box where a folder, file type, size limits, date and role are entered on four
 * tabs and collected as rows of a list for a search. Add checks the form and turns it into an
 * engine::PathEntry; makeItem() shows that as a row and keeps the whole entry in the row's data,
 * from which entries() reads it back. Changes to the list emit entriesChanged. The constructor
 * fills the controls, then connects them, then resets them, and mIntCurPathFrame ties the tab
 * strip to the criteria frame on view.
 */
#include "window/path_list.h"

#include "engine/search_host.h"
#include "window/form_helpers.h"
#include "window/histories.h"
#include "window/my_msg_box.h"
#include "window/presets.h"
#include "window/settings.h"
#include "window/tooltips.h"
#include "shell/folder_browser.h"
#include "shell/message_service.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <unistd.h>

// Lets a PathEntry travel in a QVariant, as makeItem() and entries() need for the row data. The
// macro has to stand outside any namespace and before the first QVariant::fromValue() of the type.
Q_DECLARE_METATYPE(tessary::engine::PathEntry)

namespace tessary::window {
namespace {

// The whole entry of a row, kept beside its column texts so that the bytes
// of folder names that are not UTF-8 survive.
constexpr int kPathEntryRole = Qt::UserRole + 78;

const QString kPersonalDataAdvice = QStringLiteral(
    "Searching the whole hard drive is only recommended for advanced user. It is recommended to "
    "search personal data for duplicate files as you know what the files are. You can select 'My "
    "documents' in the path list or add path containing your personal data. ");

void showBox(shell::MessageService &messages, const QString &text, const QString &title,
             shell::MsgIcon icon)
{
    messages.show({text, title, icon, shell::MsgButtons::OK});
}

// For display only: fromUtf8() puts U+FFFD in place of bytes that are not UTF-8, so a folder name
// holding a lone byte 0xE9 cannot be recovered from the cell text.
QString fromBytes(const std::string &bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Draws a green plus for kIncludeIcon and a red minus for any other kind. The flat bar covers x 2
// to 13 and y 6 to 9, the upright one x 6 to 9 and y 2 to 13, so they cross in the middle of the
// 16 by 16 pixels.
QIcon entryIcon(int kind)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::NoPen);
    const bool include = kind == engine::PathEntry::kIncludeIcon;
    painter.setBrush(include ? QColor(0, 150, 0) : QColor(200, 0, 0));
    painter.drawRect(2, 6, 12, 4);
    if (include)
        painter.drawRect(6, 2, 4, 12);
    painter.end();
    return QIcon(pixmap);
}

} // namespace

// ---- the frame ---------------------------------------------------------------

frmSelPath::frmSelPath(shell::MessageService &messages, MyMsgBoxService &myMsgBox,
                       shell::ShellDialogs &dialogs, Settings &settings, Presets &presets,
                       QWidget *parent)
    : QGroupBox(QStringLiteral("1. Select Paths"), parent)
    , TabPath(new QTabBar(this))
    , txtPath(new QComboBox(this))
    , cmdBrowseFolder(new QPushButton(QStringLiteral("&Browse..."), this))
    , txtExt(new QComboBox(this))
    , chkSubDir(new QCheckBox(QStringLiteral("S&ub-Folder"), this))
    , chkExclude(new QCheckBox(QStringLiteral("E&xclude"), this))
    , txtMinSz(new QLineEdit(this))
    , txtMaxSz(new QLineEdit(this))
    , cmbDate(new QComboBox(this))
    , txtDate(new QLineEdit(this))
    , cmbSrchArea(new QComboBox(this))
    , cmdAdd(new QPushButton(QStringLiteral("Add&>"), this))
    , cmdRemove(new QPushButton(QStringLiteral("&<Remove"), this))
    , lstPath(new QTreeWidget(this))
    , m_messages(messages)
    , m_myMsgBox(myMsgBox)
    , m_dialogs(dialogs)
    , m_settings(settings)
    , m_presets(presets)
    , m_today([] { return QDate::currentDate(); })
    , m_flashWait(WaitSeconds)
{
    setObjectName(QStringLiteral("frmSelPath"));
    // The tab order is the index order of frmPath, because TabPath_Click() uses the tab number as
    // the frame number. Adding the first tab emits currentChanged, which reaches no slot here as
    // connectControls() has not run.
    for (const QString &tab : {QStringLiteral("Path"), QStringLiteral("File Size"),
                               QStringLiteral("Date"), QStringLiteral("Scope")})
        TabPath->addTab(tab);
    TabPath->setObjectName(QStringLiteral("TabPath"));

    auto *pages = new QFrame(this);
    pages->setFrameShape(QFrame::StyledPanel);
    auto *pagesLayout = new QGridLayout(pages);
    for (std::size_t i = 0; i < frmPath.size(); ++i) {
        frmPath[i] = new QWidget(pages);
        frmPath[i]->setObjectName(QStringLiteral("frmPath%1").arg(i));
        pagesLayout->addWidget(frmPath[i], 0, 0);
    }
    buildPathTab();
    buildSizeTab();
    buildDateTab();
    buildScopeTab();
    buildList();
    // As tall as the tallest criteria frame, so that the list keeps its place
    // when the tab changes.
    int tallest = 0;
    for (QWidget *frame : frmPath)
        tallest = std::max(tallest, frame->sizeHint().height());
    const QMargins margins = pagesLayout->contentsMargins();
    // A hidden frame counts for nothing in the layout, so the height is set by hand. A tallest
    // hint of 60, margins of 9 and 9 and a frame width of 1 give 60 + 18 + 2 = 80 pixels.
    pages->setMinimumHeight(tallest + margins.top() + margins.bottom() + 2 * pages->frameWidth());

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdRemove);
    buttons->addStretch();
    auto *lower = new QHBoxLayout;
    lower->addLayout(buttons);
    lower->addWidget(lstPath, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    layout->addWidget(TabPath);
    layout->addWidget(pages);
    layout->addLayout(lower, 1);

    // Connecting after the build calls keeps the filling of the combo boxes from running the
    // handlers. Init() then sets the starting state, and LayoutPathFrame() hides the frames that
    // are not current.
    connectControls();
    Init();
    LayoutPathFrame();
}

void frmSelPath::buildPathTab()
{
    txtPath->setObjectName(QStringLiteral("txtPath"));
    cmdBrowseFolder->setObjectName(QStringLiteral("cmdBrowseFolder"));
    txtExt->setObjectName(QStringLiteral("txtExt"));
    chkSubDir->setObjectName(QStringLiteral("chkSubDir"));
    chkExclude->setObjectName(QStringLiteral("chkExclude"));
    PrepareHistoryCombo(txtPath);
    PrepareHistoryCombo(txtExt);
    // Keys typed into an editable combo box arrive at its line edit, so the filter goes on both.
    // lineEdit() is null unless the combo box is editable, which must be settled before this loop.
    for (QComboBox *box : {txtPath, txtExt}) {
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
    }
    txtPath->setEditText(InitialFolderText());
    txtExt->setEditText(QStringLiteral("*.*"));
    txtPath->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    txtExt->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    chkSubDir->setChecked(true);

    auto *label = new QLabel(QStringLiteral("&File type:"), frmPath[0]);
    label->setBuddy(txtExt);
    auto *grid = new QGridLayout(frmPath[0]);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(txtPath, 0, 0, 1, 3);
    grid->addWidget(cmdBrowseFolder, 0, 3);
    grid->addWidget(label, 1, 0);
    grid->addWidget(txtExt, 1, 1);
    grid->addWidget(chkSubDir, 1, 2);
    grid->addWidget(chkExclude, 1, 3);
    grid->setColumnStretch(1, 1);
}

void frmSelPath::buildSizeTab()
{
    auto *grid = new QGridLayout(frmPath[1]);
    grid->setContentsMargins(0, 0, 0, 0);
    const std::array<std::pair<QString, QLineEdit *>, 2> rows
        = {{{QStringLiteral("Min File Size:"), txtMinSz},
            {QStringLiteral("Max File Size:"), txtMaxSz}}};
    for (int row = 0; row < 2; ++row) {
        const auto &[caption, box] = rows[static_cast<std::size_t>(row)];
        box->setMaxLength(9);
        // eventFilter() needs this to see the box lose the focus, which is when its text is
        // checked.
        box->installEventFilter(this);
        grid->addWidget(new QLabel(caption, frmPath[1]), row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("KB"), frmPath[1]), row, 2);
    }
    txtMinSz->setObjectName(QStringLiteral("txtMinSz"));
    txtMaxSz->setObjectName(QStringLiteral("txtMaxSz"));
    grid->setColumnStretch(3, 1);
}

void frmSelPath::buildDateTab()
{
    cmbDate->setObjectName(QStringLiteral("cmbDate"));
    txtDate->setObjectName(QStringLiteral("txtDate"));
    // cmbDate_Click() works by position: 0 clears the date, 1 to 4 count back from today, and the
    // last item shows the date box. A new or moved item needs the switch there changed too.
    cmbDate->addItems({QStringLiteral("Any"), QStringLiteral("Since last day"),
                       QStringLiteral("Since last week"), QStringLiteral("Since last month"),
                       QStringLiteral("Since last year"), QStringLiteral("Specified")});
    txtDate->installEventFilter(this);
    auto *row = new QHBoxLayout(frmPath[2]);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Date modified:"), frmPath[2]));
    row->addWidget(cmbDate);
    row->addWidget(txtDate, 1);
    row->addStretch();
}

void frmSelPath::buildScopeTab()
{
    cmbSrchArea->setObjectName(QStringLiteral("cmbSrchArea"));
    cmbSrchArea->addItems({QStringLiteral("Search Target"), QStringLiteral("Search Area")});
    auto *row = new QHBoxLayout(frmPath[3]);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("As"), frmPath[3]));
    row->addWidget(cmbSrchArea);
    row->addStretch();
}

void frmSelPath::buildList()
{
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdRemove->setObjectName(QStringLiteral("cmdRemove"));
    lstPath->setObjectName(QStringLiteral("lstPath"));
    // Column 0 holds the entry's text and column k + 1 its subItems[k], so subItems[0] stands
    // under "Sub-folder". Headers and sub-items must keep the same order.
    lstPath->setHeaderLabels({QStringLiteral("Path"), QStringLiteral("Sub-folder"),
                              QStringLiteral("Min. Size"), QStringLiteral("Max. Size"),
                              QStringLiteral("Date"), QStringLiteral("Search Target")});
    lstPath->setRootIsDecorated(false);
    lstPath->setItemsExpandable(false);
    lstPath->setUniformRowHeights(true);
    // cmdRemove_Click() deletes the first selected row and no other, which fits as long as one row
    // at most can be selected.
    lstPath->setSelectionMode(QAbstractItemView::SingleSelection);
    lstPath->setIconSize(QSize(16, 16));
    lstPath->header()->setStretchLastSection(false);
    lstPath->header()->resizeSection(0, 220);
}

void frmSelPath::connectControls()
{
    connect(TabPath, &QTabBar::currentChanged, this, &frmSelPath::TabPath_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmSelPath::cmdAdd_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmSelPath::cmdRemove_Click);
    connect(cmdBrowseFolder, &QPushButton::clicked, this, &frmSelPath::cmdBrowseFolder_Click);
    connect(lstPath, &QTreeWidget::itemDoubleClicked, this, &frmSelPath::cmdRemove_Click);
    // A change of choice and a choice of the same item again both set the date.
    connect(cmbDate, &QComboBox::currentIndexChanged, this, &frmSelPath::cmbDate_Click);
    connect(cmbDate, &QComboBox::activated, this, &frmSelPath::cmbDate_Click);
    // The presets are read when chosen: they are built after the frame.
    connect(txtPath, &QComboBox::activated, this,
            [this](int index) { HistoryComboClick(txtPath, index, m_presets.pathPresets()); });
    connect(txtExt, &QComboBox::activated, this,
            [this](int index) { HistoryComboClick(txtExt, index, m_presets.fileTypePresets()); });
    // The lambda looks at the setting and at m_tooltip when it is called, so a changed NoTooltips
    // or a later setTooltip() counts without attaching the hint again.
    AttachListHint(
        lstPath,
        [this]() -> cTooltip * { return m_settings.NoTooltips == 1 ? nullptr : m_tooltip.data(); },
        ListHintKind::PathList);
}

// ---- entries -----------------------------------------------------------------

std::vector<engine::PathEntry> frmSelPath::entries() const
{
    // Returns copies in row order, read from the stored entries and not from the cells, whose
    // texts may have lost bytes in fromBytes().
    std::vector<engine::PathEntry> list;
    list.reserve(static_cast<std::size_t>(lstPath->topLevelItemCount()));
    for (int row = 0; row < lstPath->topLevelItemCount(); ++row)
        list.push_back(
            lstPath->topLevelItem(row)->data(0, kPathEntryRole).value<engine::PathEntry>());
    return list;
}

void frmSelPath::setEntries(const std::vector<engine::PathEntry> &entries)
{
    // Replaces the whole list without the checks for duplicates and existing paths that Add makes.
    // clear() deletes the old rows, and listeners get one signal for the change, also when the new
    // list is empty.
    lstPath->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(static_cast<qsizetype>(entries.size()));
    for (const engine::PathEntry &entry : entries)
        items.append(makeItem(entry));
    lstPath->addTopLevelItems(items);
    emit entriesChanged();
}

QTreeWidgetItem *frmSelPath::makeItem(const engine::PathEntry &entry) const
{
    auto *item = new QTreeWidgetItem;
    item->setText(0, fromBytes(entry.text));
    for (std::size_t k = 0; k < entry.subItems.size(); ++k)
        item->setText(static_cast<int>(k) + 1, fromBytes(entry.subItems[k]));
    item->setIcon(0, entryIcon(entry.icon));
    item->setData(0, kPathEntryIconRole, entry.icon);
    item->setData(0, kPathEntryRole, QVariant::fromValue(entry));
    return item;
}

void frmSelPath::appendEntry(const engine::PathEntry &entry)
{
    lstPath->addTopLevelItem(makeItem(entry));
    emit entriesChanged();
}

// ---- Add -----------------------------------------------------------------------

void frmSelPath::cmdAdd_Click()
{
    // The checks run in the order file type, folder, duplicate, sizes, date, and the first that
    // fails ends the method with the list and the histories untouched. An exclusion skips the file
    // type, size and date checks, since MakeExcludedEntry() takes the folder alone.
    const bool exclusion = chkExclude->isChecked();
    const std::string fileType = txtExt->currentText().toStdString();
    if (!exclusion && !engine::IsValidFileTypeText(fileType)) {
        showBox(m_messages, QStringLiteral("Please input file type."), QStringLiteral("Tessary"),
                shell::MsgIcon::Exclamation);
        FlashControl(txtExt, m_flashWait);
        focusControl(txtExt);
        return;
    }
    const std::string folder = engine::NormalizeFolderText(txtPath->currentText().toStdString(),
                                                           engine::CurrentFolder());
    if (!PathExists(folder)) {
        showBox(m_messages,
                QStringLiteral("Path '") + txtPath->currentText()
                    + QStringLiteral("' does not exist and is not added."),
                QStringLiteral("Path not exist"), shell::MsgIcon::Exclamation);
        focusControl(txtPath);
        return;
    }
    if (isListedAlready(folder, fileType))
        return;
    if (exclusion) {
        appendEntry(engine::MakeExcludedEntry(folder));
    } else {
        if (!checkSizes() || !checkDate())
            return;
        // Advice and not a check: whatever comes of the box, the entry is added next.
        if (IsFixedDrive(folder))
            MyMsgBox(m_myMsgBox, m_settings.DontShowSrchPersonal, kPersonalDataAdvice,
                     QStringLiteral("Personal data"), kMsgBoxTip);
        appendEntry(includedEntry(folder));
    }
    AddToHistory(txtPath, m_presets.pathPresets());
    AddToHistory(txtExt, m_presets.fileTypePresets());
}

bool frmSelPath::isListedAlready(const std::string &folder, const std::string &fileType) const
{
    const std::string included = folder + fileType;
    for (const engine::PathEntry &entry : entries())
        if (entry.text == (entry.isExclusion() ? folder : included))
            return true;
    return false;
}

bool frmSelPath::checkSizes()
{
    // A text that is no size refuses the entry here too, in case Add was
    // pressed before the check on leaving the box had run.
    if (!CheckSizeBox(txtMinSz) || !CheckSizeBox(txtMaxSz))
        return false;
    const QString minText = txtMinSz->text();
    const QString maxText = txtMaxSz->text();
    if (minText.isEmpty() || maxText.isEmpty())
        return true;
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    engine::ConvertSizeText(minText.toStdString(), minimum);
    engine::ConvertSizeText(maxText.toStdString(), maximum);
    // Equal limits pass: 10 and 10 are accepted, while a minimum of 10 with a maximum of 9 is
    // refused.
    if (maximum >= minimum)
        return true;
    showBox(m_messages,
            QStringLiteral("Max File Size(") + maxText
                + QStringLiteral(") must be greater than Min File Size(") + minText
                + QStringLiteral(")."),
            QStringLiteral("Wrong Size"), shell::MsgIcon::Exclamation);
    return false;
}

bool frmSelPath::checkDate()
{
    // An empty box is accepted and gives an entry without a date. After a refusal focusControl()
    // brings the Date tab forward, as Add can be pressed from another tab.
    const QString text = txtDate->text();
    if (text.isEmpty() || IsValidDate(text))
        return true;
    showBox(m_messages, QStringLiteral("Please input a valid date. e.g. 2 Jul 2003"),
            QStringLiteral("Invalid date"), shell::MsgIcon::Critical);
    focusControl(txtDate);
    return false;
}

engine::PathEntry frmSelPath::includedEntry(const std::string &folder) const
{
    engine::IncludedEntryCriteria criteria;
    criteria.fileTypeText = txtExt->currentText().toStdString();
    criteria.subFolders = chkSubDir->isChecked();
    criteria.minSize = txtMinSz->text().toStdString();
    criteria.maxSize = txtMaxSz->text().toStdString();
    // ConvertDateText() may return no value; the entry then gets the same empty date as for an
    // empty box.
    criteria.date = txtDate->text().isEmpty()
                        ? std::string()
                        : ConvertDateText(txtDate->text()).value_or(std::string());
    criteria.searchTarget = cmbSrchArea->currentIndex() != 1;
    return engine::MakeIncludedEntry(folder, criteria);
}

// ---- the other commands ----------------------------------------------------

void frmSelPath::cmdRemove_Click()
{
    const QList<QTreeWidgetItem *> selected = lstPath->selectedItems();
    if (selected.isEmpty())
        return;
    delete selected.front();
    emit entriesChanged();
}

void frmSelPath::cmdBrowseFolder_Click()
{
    QString start = txtPath->currentText();
    if (start.isEmpty())
        start = InitialFolderText();
    const QString chosen
        = shell::BrowseForFolder(m_dialogs, window(), QStringLiteral("Select a folder"), start);
    if (!chosen.isEmpty())
        txtPath->setEditText(chosen);
}

void frmSelPath::cmbDate_Click()
{
    // Writes the date for the choice into txtDate, hidden or not, because checkDate() and
    // includedEntry() read that box and not cmbDate. Picking another item fires both connected
    // signals, so this method must bear being run twice.
    const int index = cmbDate->currentIndex();
    // The date box shows for the last item: of six items that is index 5, as 5 + 1 == 6. The test
    // for index >= 0 is needed because an empty combo box has index -1 and count 0, which would
    // match as well.
    txtDate->setVisible(index >= 0 && index + 1 == cmbDate->count());
    const QDate today = m_today();
    QDate since;
    switch (index) {
    case 0:
        txtDate->clear();
        return;
    case 1:
        since = today.addDays(-1);
        break;
    case 2:
        since = today.addDays(-7);
        break;
    case 3:
        since = today.addMonths(-1);
        break;
    case 4:
        since = today.addYears(-1);
        break;
    // A date left by an earlier choice, say "Since last week", stays as the starting point for
    // editing. Today is filled in when the box is empty, as it is after "Any".
    case 5:
        if (!txtDate->text().isEmpty())
            return;
        since = today;
        break;
    default:
        return;
    }
    txtDate->setText(since.toString(QStringLiteral("yyyy-MM-dd")));
}

bool frmSelPath::CheckSizeBox(QLineEdit *box)
{
    std::int32_t value = 0;
    if (box->text().isEmpty() || engine::ConvertSizeText(box->text().toStdString(), value))
        return true;
    // The message box can take the focus from the size box. The flag keeps the resulting FocusOut
    // from starting another check, and so another message, in eventFilter().
    m_checkingSize = true;
    showBox(m_messages, QStringLiteral("Invalid file size."), QStringLiteral("Tessary"),
            shell::MsgIcon::Exclamation);
    m_checkingSize = false;
    focusControl(box);
    return false;
}

// Enter in the path box or the file-type box adds what was typed: a typed
// path is not yet in the list that a search reads.
bool frmSelPath::pressesAdd(QObject *watched, QEvent *event) const
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const bool typingBox = watched == txtPath || watched == txtPath->lineEdit() || watched == txtExt
                           || watched == txtExt->lineEdit();
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter on the number pad carries KeypadModifier, which is masked out. With Ctrl, Shift or Alt
    // held the key does not count as Add.
    return typingBox && enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool frmSelPath::eventFilter(QObject *watched, QEvent *event)
{
    // click() reaches cmdAdd_Click() through the same signal as the mouse. Returning true consumes
    // the key even when Add is disabled, so it does not go on to the combo box or to a default
    // button of the window.
    if (pressesAdd(watched, event)) {
        if (cmdAdd->isEnabled())
            cmdAdd->click();
        return true;
    }
    if (event->type() == QEvent::FocusIn && watched == txtDate) {
        // Selecting waits for the event loop, since the mouse press that gave the focus would
        // otherwise place the cursor afterwards and undo the selection.
        QTimer::singleShot(0, txtDate, &QLineEdit::selectAll);
    } else if (event->type() == QEvent::FocusOut && (watched == txtMinSz || watched == txtMaxSz)) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Leaving the window for a moment (a box, a menu) is not leaving the box.
        if (!m_checkingSize && reason != Qt::ActiveWindowFocusReason
            && reason != Qt::PopupFocusReason) {
            auto *box = static_cast<QLineEdit *>(watched);
            // Checked once the focus has moved; a box that has it back again
            // was refused meanwhile and is not checked twice.
            QTimer::singleShot(0, box, [this, box] {
                if (!box->hasFocus())
                    CheckSizeBox(box);
            });
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

void frmSelPath::Init()
{
    // The path, the file type and the sub-folder choice keep their values; the other criteria and
    // the list go back to their start.
    lstPath->clear();
    txtMinSz->clear();
    txtMaxSz->clear();
    chkExclude->setChecked(false);
    cmbSrchArea->setCurrentIndex(0);
    cmbDate->setCurrentIndex(0);
    // setCurrentIndex(0) signals nothing if the index is 0 already, so the handler is called
    // directly to clear and hide the date box.
    cmbDate_Click();
    emit entriesChanged();
}

// Brings the tab of the control forward, so that the focus can go there.
void frmSelPath::focusControl(QWidget *control)
{
    // The controls were created as children of the group box, but adding them to a frame's layout
    // made the frame their parent, which is what isAncestorOf() finds. setCurrentIndex() runs
    // TabPath_Click() at once, so the frame is shown before setFocus(). A control outside the
    // frames just gets the focus.
    for (std::size_t i = 0; i < frmPath.size(); ++i)
        if (frmPath[i]->isAncestorOf(control))
            TabPath->setCurrentIndex(static_cast<int>(i));
    control->setFocus();
}

void frmSelPath::TabPath_Click(int index)
{
    // Also ends the round trip when LayoutPathFrame() sets the tab to the current frame. A tab
    // strip without tabs reports -1.
    if (index == mIntCurPathFrame || index < 0 || index >= static_cast<int>(frmPath.size()))
        return;
    frmPath[static_cast<std::size_t>(index)]->show();
    frmPath[static_cast<std::size_t>(mIntCurPathFrame)]->hide();
    // Must change before LayoutPathFrame(), which would otherwise show the old frame and turn the
    // tab back.
    mIntCurPathFrame = index;
    LayoutPathFrame();
}

// The layouts keep the frame, the tab strip and the list as wide as the
// window allows; here only the visible criteria frame is settled.
void frmSelPath::LayoutPathFrame()
{
    for (std::size_t i = 0; i < frmPath.size(); ++i)
        frmPath[i]->setVisible(static_cast<int>(i) == mIntCurPathFrame);
    if (TabPath->currentIndex() != mIntCurPathFrame)
        TabPath->setCurrentIndex(mIntCurPathFrame);
    if (layout())
        layout()->activate();
}

void frmSelPath::setTooltip(cTooltip *tooltip)
{
    m_tooltip = tooltip;
}

void frmSelPath::setToday(std::function<QDate()> today)
{
    // The function must be callable, as cmbDate_Click() calls it for each choice, "Any" included.
    // A date already in the box stays until the next choice.
    m_today = std::move(today);
}

void frmSelPath::setFlashWait(std::function<void(double)> wait)
{
    // Takes the place of WaitSeconds as the wait handed to FlashControl() when Add refuses the
    // file type.
    m_flashWait = std::move(wait);
}

} // namespace tessary::window
