// SPDX-License-Identifier: MIT
#include "window/path_list_panel.h"

#include "desktop/folder_browser.h"
#include "desktop/message_service.h"
#include "engine/search_host.h"
#include "window/form_helpers.h"
#include "window/histories.h"
#include "window/presets.h"
#include "window/reminder_box.h"
#include "window/settings.h"
#include "window/tooltips.h"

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

// QVariant::fromValue() in makeItem() and value() in entries() depend on this declaration, which
// belongs at global scope and ahead of both.
Q_DECLARE_METATYPE(tessary::engine::PathEntry)

namespace tessary::window {
namespace {

// The whole entry of a row, kept beside its column texts so that the bytes
// of folder names that are not UTF-8 survive.
constexpr int kPathEntryRole = Qt::UserRole + 78;

// Marked for translation here and translated by tr() in addEntry(), since a constant is set up
// before a translator can be installed. The first string must be the full class name, the context
// under which tr() looks the text up.
const char *const kPersonalDataAdvice = QT_TRANSLATE_NOOP(
    "tessary::window::PathListPanel",
    "Searching the whole hard drive is only recommended for advanced user. It is recommended to "
    "search personal data for duplicate files as you know what the files are. You can select 'My "
    "documents' in the path list or add path containing your personal data. ");

void showBox(desktop::MessageService &messages, const QString &text, const QString &title,
             desktop::MsgIcon icon)
{
    messages.show({text, title, icon, desktop::MsgButtons::OK});
}

// Can lose information: bytes that are not UTF-8 come out as replacement characters. The result is
// fit for a cell, not for opening a folder.
QString fromBytes(const std::string &bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// A cell of an entry; its switches "Yes" and "No" are shown in the window's
// language, while the entry itself keeps them as they are stored.
QString shownSubItem(const std::string &text)
{
    // The match is on the whole text, whatever the column; other values go through fromBytes().
    // Cells must not be read back as stored values, since "Yes" may be another word on screen.
    if (text == "Yes")
        return PathListPanel::tr("Yes");
    if (text == "No")
        return PathListPanel::tr("No");
    return fromBytes(text);
}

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
    // Painting has to be over before the pixmap is handed on, because a pixmap should not be
    // copied while a painter is active on it.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

// ---- the frame ---------------------------------------------------------------

PathListPanel::PathListPanel(desktop::MessageService &messages, ReminderService &reminders,
                             desktop::ShellDialogs &dialogs, Settings &settings, Presets &presets,
                             QWidget *parent)
    : QGroupBox(tr("1. Select Paths"), parent)
    , pathTabs(new QTabBar(this))
    , pathCombo(new QComboBox(this))
    , browseFolderButton(new QPushButton(tr("&Browse..."), this))
    , fileTypeCombo(new QComboBox(this))
    , subFolderBox(new QCheckBox(tr("S&ub-Folder"), this))
    , excludeBox(new QCheckBox(tr("E&xclude"), this))
    , minSizeEdit(new QLineEdit(this))
    , maxSizeEdit(new QLineEdit(this))
    , dateCombo(new QComboBox(this))
    , dateEdit(new QLineEdit(this))
    , roleCombo(new QComboBox(this))
    , addButton(new QPushButton(tr("Add&>"), this))
    , removeButton(new QPushButton(tr("&<Remove"), this))
    , pathList(new QTreeWidget(this))
    , m_messages(messages)
    , m_reminders(reminders)
    , m_dialogs(dialogs)
    , m_settings(settings)
    , m_presets(presets)
    , m_today([] { return QDate::currentDate(); })
{
    // Object names stay fixed while captions are translated, and they differ from the member
    // names: findChild() reaches pathCombo as "txtPath".
    setObjectName(QStringLiteral("frmSelPath"));
    // Tab n belongs to pathFrames[n], so these captions must keep the order in which the build
    // methods fill the frames.
    for (const QString &tab : {tr("Path"), tr("File Size"), tr("Date"), tr("Scope")})
        pathTabs->addTab(tab);
    pathTabs->setObjectName(QStringLiteral("TabPath"));
    pathTabs->setAccessibleName(tr("Path criteria"));

    auto *pages = new QFrame(this);
    pages->setFrameShape(QFrame::StyledPanel);
    auto *pagesLayout = new QGridLayout(pages);
    for (std::size_t i = 0; i < pathFrames.size(); ++i) {
        pathFrames[i] = new QWidget(pages);
        pathFrames[i]->setObjectName(QStringLiteral("frmPath%1").arg(i));
        // The frames share cell (0, 0) and so lie on top of each other; layoutPathFrame() leaves
        // the current one visible.
        pagesLayout->addWidget(pathFrames[i], 0, 0);
    }
    buildPathTab();
    buildSizeTab();
    buildDateTab();
    buildScopeTab();
    buildList();
    // As tall as the tallest criteria frame, so that the list keeps its place
    // when the tab changes.
    int tallest = 0;
    for (QWidget *frame : pathFrames)
        tallest = std::max(tallest, frame->sizeHint().height());
    const QMargins margins = pagesLayout->contentsMargins();
    pages->setMinimumHeight(tallest + margins.top() + margins.bottom() + 2 * pages->frameWidth());

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(addButton);
    buttons->addWidget(removeButton);
    buttons->addStretch();
    auto *lower = new QHBoxLayout;
    lower->addLayout(buttons);
    lower->addWidget(pathList, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    layout->addWidget(pathTabs);
    layout->addWidget(pages);
    layout->addLayout(lower, 1);

    // From here on changes in the controls reach the handlers. init() emits entriesChanged too,
    // but no outside listener can be connected before the constructor returns; an owner that needs
    // the starting state has to ask for it.
    connectControls();
    init();
    layoutPathFrame();
}

void PathListPanel::buildPathTab()
{
    pathCombo->setObjectName(QStringLiteral("txtPath"));
    browseFolderButton->setObjectName(QStringLiteral("cmdBrowseFolder"));
    fileTypeCombo->setObjectName(QStringLiteral("txtExt"));
    subFolderBox->setObjectName(QStringLiteral("chkSubDir"));
    excludeBox->setObjectName(QStringLiteral("chkExclude"));
    PrepareHistoryCombo(pathCombo);
    PrepareHistoryCombo(fileTypeCombo);
    for (QComboBox *box : {pathCombo, fileTypeCombo}) {
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
    }
    // No label stands beside this combo box, so its accessible name is set directly. fileTypeCombo
    // is paired with its label further down.
    pathCombo->setAccessibleName(tr("Path"));
    pathCombo->setEditText(InitialFolderText());
    fileTypeCombo->setEditText(QStringLiteral("*.*"));
    pathCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    fileTypeCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    subFolderBox->setChecked(true);

    auto *label = new QLabel(tr("&File type:"), pathFrames[0]);
    NameByLabel(label, fileTypeCombo);
    auto *grid = new QGridLayout(pathFrames[0]);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(pathCombo, 0, 0, 1, 3);
    grid->addWidget(browseFolderButton, 0, 3);
    grid->addWidget(label, 1, 0);
    grid->addWidget(fileTypeCombo, 1, 1);
    grid->addWidget(subFolderBox, 1, 2);
    grid->addWidget(excludeBox, 1, 3);
    grid->setColumnStretch(1, 1);
}

void PathListPanel::buildSizeTab()
{
    auto *grid = new QGridLayout(pathFrames[1]);
    grid->setContentsMargins(0, 0, 0, 0);
    const std::array<std::pair<QString, QLineEdit *>, 2> rows
        = {{{tr("Min File Size:"), minSizeEdit}, {tr("Max File Size:"), maxSizeEdit}}};
    for (int row = 0; row < 2; ++row) {
        const auto &[caption, box] = rows[static_cast<std::size_t>(row)];
        // Nine digits reach 999999999 at most, which is below 2147483647, the largest value of the
        // std::int32_t that checkSizes() compares.
        box->setMaxLength(9);
        box->installEventFilter(this);
        auto *label = new QLabel(caption, pathFrames[1]);
        NameByLabel(label, box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(new QLabel(tr("KB"), pathFrames[1]), row, 2);
    }
    minSizeEdit->setObjectName(QStringLiteral("txtMinSz"));
    maxSizeEdit->setObjectName(QStringLiteral("txtMaxSz"));
    // Column 3 is empty and takes the spare width, so the boxes stay beside their "KB".
    grid->setColumnStretch(3, 1);
}

void PathListPanel::buildDateTab()
{
    dateCombo->setObjectName(QStringLiteral("cmbDate"));
    dateEdit->setObjectName(QStringLiteral("txtDate"));
    // The order carries the meaning: applyDateChoice() goes by index, so translated captions do no
    // harm but a moved item does.
    dateCombo->addItems({tr("Any"), tr("Since last day"), tr("Since last week"),
                         tr("Since last month"), tr("Since last year"), tr("Specified")});
    dateEdit->installEventFilter(this);
    auto *row = new QHBoxLayout(pathFrames[2]);
    row->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(tr("Date modified:"), pathFrames[2]);
    NameByLabel(label, dateCombo);
    dateEdit->setAccessibleName(tr("Specified date"));
    row->addWidget(label);
    row->addWidget(dateCombo);
    row->addWidget(dateEdit, 1);
    row->addStretch();
}

void PathListPanel::buildScopeTab()
{
    roleCombo->setObjectName(QStringLiteral("cmbSrchArea"));
    // includedEntry() tests for index 1, "Search Area", so these two must not change places.
    roleCombo->addItems({tr("Search Target"), tr("Search Area")});
    auto *row = new QHBoxLayout(pathFrames[3]);
    row->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(tr("As"), pathFrames[3]);
    NameByLabel(label, roleCombo);
    row->addWidget(label);
    row->addWidget(roleCombo);
    row->addStretch();
}

void PathListPanel::buildList()
{
    addButton->setObjectName(QStringLiteral("cmdAdd"));
    removeButton->setObjectName(QStringLiteral("cmdRemove"));
    pathList->setObjectName(QStringLiteral("lstPath"));
    pathList->setAccessibleName(tr("Path list"));
    pathList->setHeaderLabels({tr("Path"), tr("Sub-folder"), tr("Min. Size"), tr("Max. Size"),
                               tr("Date"), tr("Search Target")});
    pathList->setRootIsDecorated(false);
    pathList->setItemsExpandable(false);
    pathList->setUniformRowHeights(true);
    pathList->setSelectionMode(QAbstractItemView::SingleSelection);
    pathList->setIconSize(QSize(16, 16));
    pathList->header()->setStretchLastSection(false);
    pathList->header()->resizeSection(0, 220);
}

void PathListPanel::connectControls()
{
    connect(pathTabs, &QTabBar::currentChanged, this, &PathListPanel::showPathFrame);
    connect(addButton, &QPushButton::clicked, this, &PathListPanel::addEntry);
    connect(removeButton, &QPushButton::clicked, this, &PathListPanel::removeEntry);
    connect(browseFolderButton, &QPushButton::clicked, this, &PathListPanel::browseForFolder);
    // The slot drops the item and column that the signal carries and works on the selection, which
    // the first click of the double click has set.
    connect(pathList, &QTreeWidget::itemDoubleClicked, this, &PathListPanel::removeEntry);
    // A change of choice and a choice of the same item again both set the date.
    connect(dateCombo, &QComboBox::currentIndexChanged, this, &PathListPanel::applyDateChoice);
    connect(dateCombo, &QComboBox::activated, this, &PathListPanel::applyDateChoice);
    // The presets are read when chosen: they are built after the frame.
    connect(pathCombo, &QComboBox::activated, this,
            [this](int index) { ApplyHistoryChoice(pathCombo, index, m_presets.pathPresets()); });
    connect(fileTypeCombo, &QComboBox::activated, this, [this](int index) {
        ApplyHistoryChoice(fileTypeCombo, index, m_presets.fileTypePresets());
    });
    AttachListHint(
        pathList,
        [this]() -> Tooltips * { return m_settings.noTooltips == 1 ? nullptr : m_tooltip.data(); },
        ListHintKind::PathList);
}

// ---- entries -----------------------------------------------------------------

std::vector<engine::PathEntry> PathListPanel::entries() const
{
    // The cells hold translated and possibly altered text, so the entries come from the row data
    // instead. The caller gets copies, and changing them leaves the list as it is.
    std::vector<engine::PathEntry> list;
    list.reserve(static_cast<std::size_t>(pathList->topLevelItemCount()));
    for (int row = 0; row < pathList->topLevelItemCount(); ++row)
        list.push_back(
            pathList->topLevelItem(row)->data(0, kPathEntryRole).value<engine::PathEntry>());
    return list;
}

void PathListPanel::setEntries(const std::vector<engine::PathEntry> &entries)
{
    // Takes the entries as they are, duplicates included. The rows go in as one batch, followed by
    // a single signal.
    pathList->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(static_cast<qsizetype>(entries.size()));
    for (const engine::PathEntry &entry : entries)
        items.append(makeItem(entry));
    pathList->addTopLevelItems(items);
    emit entriesChanged();
}

QTreeWidgetItem *PathListPanel::makeItem(const engine::PathEntry &entry) const
{
    // The item has no parent yet; the caller has to add it to pathList, which then owns and
    // deletes it.
    auto *item = new QTreeWidgetItem;
    item->setText(0, fromBytes(entry.text));
    for (std::size_t k = 0; k < entry.subItems.size(); ++k)
        item->setText(static_cast<int>(k) + 1, shownSubItem(entry.subItems[k]));
    item->setIcon(0, entryIcon(entry.icon));
    item->setData(0, kPathEntryIconRole, entry.icon);
    item->setData(0, kPathEntryRole, QVariant::fromValue(entry));
    return item;
}

void PathListPanel::appendEntry(const engine::PathEntry &entry)
{
    pathList->addTopLevelItem(makeItem(entry));
    emit entriesChanged();
}

// ---- Add -----------------------------------------------------------------------

std::optional<std::string> PathListPanel::typedFolder() const
{
    // Gives the folder in the path box in normalised form, or nothing if the box is blank or the
    // path does not exist, and shows no message in either case. Trimming serves the blank test
    // alone; the text goes on untrimmed.
    if (pathCombo->currentText().trimmed().isEmpty())
        return std::nullopt;
    std::string folder = engine::NormalizeFolderText(pathCombo->currentText().toStdString(),
                                                     engine::CurrentFolder());
    if (!PathExists(folder))
        return std::nullopt;
    return folder;
}

void PathListPanel::addEntry()
{
    // Nothing is changed until the checks are through: a refused file type, folder, size or date,
    // or a row that is there already, returns before appendEntry(). For an exclusion the folder is
    // what counts, so file type, sizes and date are not checked.
    const bool exclusion = excludeBox->isChecked();
    const std::string fileType = fileTypeCombo->currentText().toStdString();
    if (!exclusion && !engine::IsValidFileTypeText(fileType)) {
        showBox(m_messages, tr("Please input file type."), QStringLiteral("Tessary"),
                desktop::MsgIcon::Exclamation);
        FlashControl(fileTypeCombo);
        // Add can be pressed while another tab hides this box; focusControl() turns to the Path
        // tab first.
        focusControl(fileTypeCombo);
        return;
    }
    // The existence test, the duplicate test and the entry itself use this one normalised form,
    // while the message quotes the text as typed.
    const std::string folder = engine::NormalizeFolderText(pathCombo->currentText().toStdString(),
                                                           engine::CurrentFolder());
    if (!PathExists(folder)) {
        showBox(m_messages,
                tr("Path '%1' does not exist and is not added.").arg(pathCombo->currentText()),
                tr("Path not exist"), desktop::MsgIcon::Exclamation);
        focusControl(pathCombo);
        return;
    }
    // A duplicate ends Add without a message, a new row or a change to the histories.
    if (isListedAlready(folder, fileType))
        return;
    if (exclusion) {
        appendEntry(engine::MakeExcludedEntry(folder));
    } else {
        if (!checkSizes() || !checkDate())
            return;
        // The reminder does not decide anything: the entry is added after it in any case. It comes
        // after the size and date checks, so a refused entry does not bring it up.
        if (IsLocalFolder(folder))
            Remind(m_reminders, m_settings.dontShowPersonalDataAdvice, tr(kPersonalDataAdvice),
                   tr("Personal data"), kReminderTip);
        appendEntry(includedEntry(folder));
    }
    // Reached only when a row was added, so refused texts are not handed to the histories.
    AddToHistory(pathCombo, m_presets.pathPresets());
    AddToHistory(fileTypeCombo, m_presets.fileTypePresets());
}

bool PathListPanel::isListedAlready(const std::string &folder, const std::string &fileType) const
{
    // Each row is compared in its own form: an exclusion with the folder, an inclusion with folder
    // plus file type. The exclude box is not asked, so a folder listed as excluded, say "/data/",
    // also stops "/data/" with "*.txt" from being added until that row is removed.
    const std::string included = folder + fileType;
    for (const engine::PathEntry &entry : entries())
        if (entry.text == (entry.isExclusion() ? folder : included))
            return true;
    return false;
}

bool PathListPanel::checkSizes()
{
    // A text that is no size refuses the entry here too, in case Add was
    // pressed before the check on leaving the box had run.
    if (!checkSizeBox(minSizeEdit) || !checkSizeBox(maxSizeEdit))
        return false;
    // Both texts have passed checkSizeBox(), so the results of the two conversions below are not
    // tested again. One empty box leaves nothing to compare.
    const QString minText = minSizeEdit->text();
    const QString maxText = maxSizeEdit->text();
    if (minText.isEmpty() || maxText.isEmpty())
        return true;
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    engine::ConvertSizeText(minText.toStdString(), minimum);
    engine::ConvertSizeText(maxText.toStdString(), maximum);
    if (maximum >= minimum)
        return true;
    // arg() with two texts fills both places in one pass, so a translation may put %1 and %2 in
    // either order.
    showBox(m_messages,
            tr("Max File Size(%1) must be greater than Min File Size(%2).").arg(maxText, minText),
            tr("Wrong Size"), desktop::MsgIcon::Exclamation);
    return false;
}

bool PathListPanel::checkDate()
{
    // A text left in the box counts even while the box is hidden, since the choice in dateCombo is
    // not looked at here.
    const QString text = dateEdit->text();
    if (text.isEmpty() || IsValidDate(text))
        return true;
    showBox(m_messages, tr("Please input a valid date. e.g. 2 Jul 2003"), tr("Invalid date"),
            desktop::MsgIcon::Critical);
    focusControl(dateEdit);
    return false;
}

engine::PathEntry PathListPanel::includedEntry(const std::string &folder) const
{
    // Reads the form as it stands and refuses nothing, so checkSizes() and checkDate() have to
    // come first. Sizes go on as typed text, not as converted numbers.
    engine::IncludedEntryCriteria criteria;
    criteria.fileTypeText = fileTypeCombo->currentText().toStdString();
    criteria.subFolders = subFolderBox->isChecked();
    criteria.minSize = minSizeEdit->text().toStdString();
    criteria.maxSize = maxSizeEdit->text().toStdString();
    criteria.date = dateEdit->text().isEmpty()
                        ? std::string()
                        : ConvertDateText(dateEdit->text()).value_or(std::string());
    // Any index but 1 counts as a search target, -1 for no choice included.
    criteria.searchTarget = roleCombo->currentIndex() != 1;
    return engine::MakeIncludedEntry(folder, criteria);
}

// ---- the other commands ----------------------------------------------------

void PathListPanel::removeEntry()
{
    // With nothing selected no signal goes out. Deleting a QTreeWidgetItem also takes it out of
    // its tree, so no separate removal is needed.
    const QList<QTreeWidgetItem *> selected = pathList->selectedItems();
    if (selected.isEmpty())
        return;
    delete selected.front();
    emit entriesChanged();
}

void PathListPanel::browseForFolder()
{
    // Fills the path box and leaves the list alone; Add is still needed. An empty answer from the
    // dialog keeps the typed text.
    QString start = pathCombo->currentText();
    if (start.isEmpty())
        start = InitialFolderText();
    const QString chosen
        = desktop::BrowseForFolder(m_dialogs, window(), tr("Select a folder"), start);
    if (!chosen.isEmpty())
        pathCombo->setEditText(chosen);
}

void PathListPanel::applyDateChoice()
{
    // dateEdit carries the result for every choice: addEntry() reads its text later, so the box is
    // filled even when it stays hidden.
    const int index = dateCombo->currentIndex();
    // Goes by the last position, not by the caption. "Specified" must stay last, and with the
    // index 5 that the switch expects.
    dateEdit->setVisible(index >= 0 && index + 1 == dateCombo->count());
    const QDate today = m_today();
    QDate since;
    switch (index) {
    case 0:
        dateEdit->clear();
        return;
    case 1:
        since = today.addDays(-1);
        break;
    case 2:
        since = today.addDays(-7);
        break;
    // addMonths() falls back to the last day of a shorter month, so one month before 31 March is
    // 28 or 29 February. addYears() does the same from 29 February to 28 February.
    case 3:
        since = today.addMonths(-1);
        break;
    case 4:
        since = today.addYears(-1);
        break;
    case 5:
        if (!dateEdit->text().isEmpty())
            return;
        since = today;
        break;
    default:
        return;
    }
    dateEdit->setText(since.toString(QStringLiteral("yyyy-MM-dd")));
}

bool PathListPanel::checkSizeBox(QLineEdit *box)
{
    // An empty box means no limit and passes. The converted number is dropped here; checkSizes()
    // converts again when it compares.
    std::int32_t value = 0;
    if (box->text().isEmpty() || engine::ConvertSizeText(box->text().toStdString(), value))
        return true;
    // Set around the message because showing it may move the focus out of the box. Without the
    // flag eventFilter() could schedule a second check of the same text.
    m_checkingSize = true;
    showBox(m_messages, tr("Invalid file size."), QStringLiteral("Tessary"),
            desktop::MsgIcon::Exclamation);
    m_checkingSize = false;
    focusControl(box);
    return false;
}

// Enter in the path box or the file-type box adds what was typed: a typed
// path is not yet in the list that a search reads.
bool PathListPanel::pressesAdd(QObject *watched, QEvent *event) const
{
    // The cast to QKeyEvent below holds for key events alone, so other types must leave here
    // first.
    if (event->type() != QEvent::KeyPress)
        return false;
    const bool typingBox = watched == pathCombo || watched == pathCombo->lineEdit()
                           || watched == fileTypeCombo || watched == fileTypeCombo->lineEdit();
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // The keypad flag is masked out so that both Enter keys work; any other modifier leaves the
    // key to the box.
    return typingBox && enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool PathListPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The key is consumed even if Add is disabled, so Enter in these boxes cannot set off a
    // default button of the window.
    if (pressesAdd(watched, event)) {
        if (addButton->isEnabled())
            addButton->click();
        return true;
    }
    if (event->type() == QEvent::FocusIn && watched == dateEdit) {
        QTimer::singleShot(0, dateEdit, &QLineEdit::selectAll);
    } else if (event->type() == QEvent::FocusOut
               && (watched == minSizeEdit || watched == maxSizeEdit)) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Leaving the window for a moment (a box, a menu) is not leaving the box.
        if (!m_checkingSize && reason != Qt::ActiveWindowFocusReason
            && reason != Qt::PopupFocusReason) {
            auto *box = static_cast<QLineEdit *>(watched);
            // Checked once the focus has moved; a box that has it back again
            // was refused meanwhile and is not checked twice.
            QTimer::singleShot(0, box, [this, box] {
                // The box is also the timer's context object, so the call is dropped if the box is
                // destroyed first.
                if (!box->hasFocus())
                    checkSizeBox(box);
            });
        }
    }
    // Focus events go on to the base class and are not consumed here, so the boxes still handle
    // them as usual.
    return QGroupBox::eventFilter(watched, event);
}

void PathListPanel::init()
{
    // Path, file type and sub-folder choice are left as they are. The date needs the direct call
    // below, because an index that is 0 already sends no signal.
    pathList->clear();
    minSizeEdit->clear();
    maxSizeEdit->clear();
    excludeBox->setChecked(false);
    roleCombo->setCurrentIndex(0);
    dateCombo->setCurrentIndex(0);
    applyDateChoice();
    emit entriesChanged();
}

// Brings the tab of the control forward, so that the focus can go there.
void PathListPanel::focusControl(QWidget *control)
{
    // Works because the frames' layouts have become the route by which the controls got their
    // frame as parent. The tab must change first: a control in a hidden frame cannot take the
    // focus at once.
    for (std::size_t i = 0; i < pathFrames.size(); ++i)
        if (pathFrames[i]->isAncestorOf(control))
            pathTabs->setCurrentIndex(static_cast<int>(i));
    control->setFocus();
}

void PathListPanel::showPathFrame(int index)
{
    // Stops a repeated call for the frame on view, as happens when layoutPathFrame() corrects the
    // tab strip, and keeps -1 from being used as an array index.
    if (index == currentPathFrame || index < 0 || index >= static_cast<int>(pathFrames.size()))
        return;
    pathFrames[static_cast<std::size_t>(index)]->show();
    pathFrames[static_cast<std::size_t>(currentPathFrame)]->hide();
    // layoutPathFrame() reads this member, so it has to hold the new index before the call.
    currentPathFrame = index;
    layoutPathFrame();
}

// The layouts keep the frame, the tab strip and the list as wide as the
// window allows; here only the visible criteria frame is settled.
void PathListPanel::layoutPathFrame()
{
    for (std::size_t i = 0; i < pathFrames.size(); ++i)
        pathFrames[i]->setVisible(static_cast<int>(i) == currentPathFrame);
    if (pathTabs->currentIndex() != currentPathFrame)
        pathTabs->setCurrentIndex(currentPathFrame);
    // Settles the new sizes at once instead of on the next turn of the event loop.
    if (layout())
        layout()->activate();
}

void PathListPanel::setTooltip(Tooltips *tooltip)
{
    m_tooltip = tooltip;
}

void PathListPanel::setToday(std::function<QDate()> today)
{
    // Affects the next date choice; a date already written to dateEdit stays. An empty function
    // would throw when applyDateChoice() calls it.
    m_today = std::move(today);
}

} // namespace tessary::window
