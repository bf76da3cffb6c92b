// SPDX-License-Identifier: MIT
#include "window/tooltips.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QRegularExpression>
#include <QTableView>
#include <QToolTip>
#include <QTreeView>

namespace tessary::window {

// ---- Tooltips -------------------------------------------------------------

Tooltips::Tooltips(QObject *parent)
    : QObject(parent)
{
}

// Qt removes the event filters of a destroyed filter object by itself.
Tooltips::~Tooltips()
{
    // Qt has a single tool tip for the whole application, so it is hidden only if this object has
    // shown a hint for a control that still exists.
    if (m_shownFor && QToolTip::isVisible())
        QToolTip::hideText();
}

bool Tooltips::create(QWidget *form)
{
    // addTool refuses everything while m_form is null, so this call has to come before any
    // registration.
    m_form = form;
    return form != nullptr;
}

bool Tooltips::addTool(QWidget *control, const QString &text)
{
    if (!m_form || !control || m_texts.contains(control))
        return false;
    m_texts.insert(control, text);
    QList<QObject *> watched{control};
    // A scroll area's help events arrive at its viewport, so that is watched too. Both objects
    // lead to the same control in m_watched, which lets eventFilter find the text from either.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(control))
        watched.append(area->viewport());
    for (QObject *object : watched) {
        m_watched.insert(object, control);
        object->installEventFilter(this);
    }
    connect(control, &QObject::destroyed, this, &Tooltips::forget);
    return true;
}

void Tooltips::forget(QObject *control)
{
    // The control is being destroyed: its filters go with it.
    m_texts.remove(static_cast<QWidget *>(control));
    // Entries are found by value, not by key: a scroll area has two of them, and its viewport can
    // no longer be asked for at this stage of destruction. The control pointer is only compared,
    // not dereferenced.
    for (auto it = m_watched.begin(); it != m_watched.end();) {
        if (it.value() == control)
            it = m_watched.erase(it);
        else
            ++it;
    }
}

bool Tooltips::hasTool(const QWidget *control) const
{
    return m_texts.contains(control);
}

QString Tooltips::toolText(const QWidget *control) const
{
    return m_texts.value(control);
}

void Tooltips::setToolText(QWidget *control, const QString &text)
{
    auto it = m_texts.find(control);
    if (it == m_texts.end())
        return;
    *it = text;
    // For a hint that is not on screen, storing the text is enough, since the next help event
    // reads it.
    if (m_shownFor != control || !QToolTip::isVisible())
        return;
    // No event supplies a position here, so an updated hint is placed at the current pointer
    // position, and an emptied one is taken away.
    if (text.isEmpty())
        QToolTip::hideText();
    else
        showHint(control, QCursor::pos());
}

int Tooltips::delayTime(int type) const
{
    if (type < 0 || type >= static_cast<int>(m_delays.size()))
        return 0;
    // The automatic delay has no reading of its own and answers with the initial delay.
    return type == kDelayAutomatic ? m_delays[kDelayInitial] : m_delays[type];
}

void Tooltips::setDelayTime(int type, int milliseconds)
{
    // The others are derived from the automatic delay: 500 gives initial 500, auto-pop 5000 and
    // reshow 100, the same as the defaults in m_delays. A delay set individually before this is
    // overwritten.
    if (type == kDelayAutomatic) {
        m_delays[kDelayInitial] = milliseconds;
        m_delays[kDelayAutoPop] = milliseconds * 10;
        m_delays[kDelayReshow] = milliseconds / 5;
    }
    if (type >= 0 && type < static_cast<int>(m_delays.size()))
        m_delays[type] = milliseconds;
}

QString Tooltips::shownText(const QWidget *control) const
{
    // Measured with the tool tip font, not the control's, because the line breaks have to suit the
    // window that shows them.
    return FormatTipText(toolText(control), QFontMetrics(QToolTip::font()), m_maxTipWidth);
}

void Tooltips::showHint(QWidget *control, const QPoint &globalPos)
{
    m_shownFor = control;
    QToolTip::showText(globalPos, shownText(control), control, QRect(), m_delays[kDelayAutoPop]);
}

bool Tooltips::eventFilter(QObject *watched, QEvent *event)
{
    // Returning false passes the event on to the control. Only a hint shown from here consumes it,
    // which keeps the control from showing another tip over it.
    if (event->type() != QEvent::ToolTip)
        return false;
    QWidget *control = m_watched.value(watched);
    if (!control || toolText(control).isEmpty())
        return false;
    showHint(control, static_cast<QHelpEvent *>(event)->globalPos());
    return true;
}

// ---- wrapping -------------------------------------------------------------

namespace {

// Splits a word that is wider than maxWidth by characters.
QStringList breakWord(QString word, const QFontMetrics &metrics, int maxWidth)
{
    QStringList pieces;
    while (word.size() > 1 && metrics.horizontalAdvance(word) > maxWidth) {
        // Starts at one character so that each round removes something, even if a single character
        // is wider than maxWidth. At 10 pixels a character and a width of 35, "abcdefgh" becomes
        // "abc", "def" and "gh".
        qsizetype fits = 1;
        while (fits < word.size() && metrics.horizontalAdvance(word.left(fits + 1)) <= maxWidth)
            ++fits;
        pieces.append(word.left(fits));
        word.remove(0, fits);
    }
    pieces.append(word);
    return pieces;
}

QStringList wrapLine(const QString &line, const QFontMetrics &metrics, int maxWidth)
{
    if (maxWidth <= 0 || metrics.horizontalAdvance(line) <= maxWidth)
        return {line};
    // A word with the blanks before it; blanks at the end of the line stay too.
    static const QRegularExpression word(QStringLiteral("\\s*\\S+|\\s+$"));
    QStringList lines;
    QString current;
    // Each token carries its leading blanks, so joining tokens restores the spacing. At 10 pixels
    // a character and a width of 50, "aa  bb c" has the tokens "aa", "  bb" and " c"; "aa  bb"
    // would need 60, so the lines are "aa" and "bb c".
    for (const QRegularExpressionMatch &match : word.globalMatch(line)) {
        const QString token = match.captured();
        if (!current.isEmpty() && metrics.horizontalAdvance(current + token) <= maxWidth) {
            current += token;
            continue;
        }
        if (!current.isEmpty())
            lines.append(current);
        // The first token keeps its indentation; later ones lose their blanks because the line
        // break replaces them. A trailing run of blanks that does not fit becomes empty and adds
        // no line.
        QStringList pieces
            = breakWord(current.isEmpty() ? token : token.trimmed(), metrics, maxWidth);
        // breakWord returns at least one piece, so takeLast has something to take. The last piece
        // stays open for the words that follow.
        current = pieces.takeLast();
        lines.append(pieces);
    }
    if (!current.isEmpty())
        lines.append(current);
    return lines;
}

} // namespace

QString FormatTipText(const QString &text, const QFontMetrics &metrics, int maxWidth)
{
    if (text.isEmpty())
        return text;
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // Wrapping comes before escaping; otherwise "&lt;" would be measured as four characters
        // and could be cut in the middle.
        for (const QString &piece : wrapLine(line, metrics, maxWidth))
            lines.append(piece.toHtmlEscaped());
    }
    // The pre style keeps runs of blanks and stops Qt from wrapping the lines a second time.
    return QStringLiteral("<p style=\"white-space:pre\">") + lines.join(QStringLiteral("<br>"))
           + QStringLiteral("</p>");
}

// ---- hover hints of list views ---------------------------------------------

namespace {

QPersistentModelIndex &rememberedRow()
{
    // A persistent index follows its row when the model inserts or moves rows and turns invalid
    // when the row is removed, so it does not come to mean a different row.
    static QPersistentModelIndex row;
    return row;
}

QString withoutOrderMarkers(QString header)
{
    header.remove(QStringLiteral("^ "));
    header.remove(QStringLiteral("v "));
    return header;
}

QString headerText(const QAbstractItemView *list, int column)
{
    return list->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

bool isColumnHidden(const QAbstractItemView *list, int column)
{
    if (const auto *table = qobject_cast<const QTableView *>(list))
        return table->isColumnHidden(column);
    if (const auto *tree = qobject_cast<const QTreeView *>(list))
        return tree->isColumnHidden(column);
    return false;
}

QString firstHintLine(const QAbstractItemView *list, const QModelIndex &first, ListHintKind kind)
{
    const QString rowText = first.data(Qt::DisplayRole).toString();
    switch (kind) {
    case ListHintKind::PathList: {
        const bool excluded = first.data(kPathEntryIconRole).toInt() == 2;
        // All three values go into one arg call, which replaces the markers in a single pass. With
        // chained calls, a path containing "%3" would have that part replaced.
        return QCoreApplication::translate("ListHint", "%1: %2\nExclude: %3")
            .arg(headerText(list, 0), rowText,
                 excluded ? QCoreApplication::translate("ListHint", "Yes")
                          : QCoreApplication::translate("ListHint", "No"));
    }
    case ListHintKind::FolderList:
        return rowText;
    case ListHintKind::ResultList:
        break;
    }
    return withoutOrderMarkers(headerText(list, 0)) + QStringLiteral(": ") + rowText;
}

class ListHintFilter final : public QObject
{
public:
    // The list becomes the parent, so the filter is deleted with it and m_list does not outlive
    // its target.
    ListHintFilter(QAbstractItemView *list, std::function<Tooltips *()> tooltip, ListHintKind kind)
        : QObject(list)
        , m_list(list)
        , m_tooltip(std::move(tooltip))
        , m_kind(kind)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove && watched == m_list->viewport()) {
            const QPoint point = static_cast<QMouseEvent *>(event)->position().toPoint();
            ShowListHint(point.x(), point.y(), m_list, m_tooltip(), m_kind);
        }
        // The move is only observed; the viewport still has to receive it for its own handling.
        return false;
    }

private:
    QAbstractItemView *m_list;
    std::function<Tooltips *()> m_tooltip;
    ListHintKind m_kind;
};

} // namespace

QString ListHintText(const QAbstractItemView *list, const QModelIndex &row, ListHintKind kind)
{
    const QModelIndex first = row.siblingAtColumn(0);
    QString hint = firstHintLine(list, first, kind);
    // Columns are counted under the row's own parent, since a tree model may differ from branch to
    // branch.
    const int columns = list->model()->columnCount(first.parent());
    for (int column = 1; column < columns; ++column) {
        if (isColumnHidden(list, column))
            continue;
        const QString cell = first.siblingAtColumn(column).data(Qt::DisplayRole).toString();
        // Trimming serves only the test for blankness; the cell is added with its own spacing.
        if (cell.trimmed().isEmpty())
            continue;
        hint += QLatin1Char('\n') + withoutOrderMarkers(headerText(list, column))
                + QStringLiteral(": ") + cell;
    }
    return hint;
}

void ShowListHint(int x, int y, QAbstractItemView *list, Tooltips *tooltip, ListHintKind kind)
{
    if (!tooltip || !list || !list->model())
        return;
    // Lists are registered on the first move over them, because setToolText ignores unknown
    // controls.
    if (!tooltip->hasTool(list))
        tooltip->addTool(list);
    const QModelIndex row = list->indexAt(QPoint(x, y));
    if (!row.isValid()) {
        tooltip->setToolText(list, QString());
        // Forgetting the row makes the pointer's return to it rebuild the hint that was just
        // cleared.
        ForgetListHintRow();
        return;
    }
    const QModelIndex first = row.siblingAtColumn(0);
    // Rows are compared by column 0, so moving across the cells of a row rebuilds nothing. If the
    // row's data changes meanwhile, the old hint stays until another row is entered or
    // ForgetListHintRow is called.
    if (rememberedRow() == first)
        return;
    tooltip->setToolText(list, ListHintText(list, first, kind));
    rememberedRow() = first;
}

void ForgetListHintRow()
{
    rememberedRow() = QPersistentModelIndex();
}

void AttachListHint(QAbstractItemView *list, std::function<Tooltips *()> tooltip, ListHintKind kind)
{
    // Without tracking, Qt sends move events only while a mouse button is held down.
    list->viewport()->setMouseTracking(true);
    list->viewport()->installEventFilter(new ListHintFilter(list, std::move(tooltip), kind));
}

// ---- the main window's tool tips -------------------------------------------

namespace {

// The macro only marks the strings for translation; ApplyTooltipTexts translates them under the
// same "ControlTooltip" context. The first member of each entry must equal a widget's object name,
// or the entry is skipped.
constexpr ControlTooltip kMainWindowTooltips[] = {
    {"cmdNewSrch",
     QT_TRANSLATE_NOOP("ControlTooltip", "Start a new search, clearing current settings")},
    {"cmdSrch", QT_TRANSLATE_NOOP("ControlTooltip", "Start the search")},
    {"chkTolerant",
     QT_TRANSLATE_NOOP(
         "ControlTooltip",
         "Tolerate little diff. in duplicates and portions search type. WARNING: This "
         "may not correctly duplicated files (especially for small file)")},
    {"lstSrchType",
     QT_TRANSLATE_NOOP("ControlTooltip", "Note: Searching file portions can be slow, be patient.")},
    {"cmdTask",
     QT_TRANSLATE_NOOP("ControlTooltip", "Click here to open, mark, delete and rename.")},
    {"tabMain", QT_TRANSLATE_NOOP("ControlTooltip",
                                  "Search result (No. of files / No. of duplicate file groups)")},
    {"txtDate", QT_TRANSLATE_NOOP("ControlTooltip", "Type your specified date here.")},
    {"cmdAdd", QT_TRANSLATE_NOOP("ControlTooltip", "Add selected folder")},
    {"cmdRemove", QT_TRANSLATE_NOOP("ControlTooltip", "Remove selected folder")},
    {"chkProtectWinDir",
     QT_TRANSLATE_NOOP("ControlTooltip",
                       "Protect the system folders such as /usr, /etc and /var.")},
};

constexpr int kMainAutoPopMs = 20000;
constexpr int kMainMaxTipWidth = 360;

bool canShowHint(const QWidget *widget)
{
    // Qt gives its internal helper widgets names such as "qt_scrollarea_viewport"; registering
    // those would compete with the control they belong to.
    const QString name = widget->objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
        return false;
    // The video widget is tested by class name, which needs no header or link to the multimedia
    // module.
    return !qobject_cast<const QLabel *>(widget) && !qobject_cast<const QMenu *>(widget)
           && !qobject_cast<const QMenuBar *>(widget) && !widget->inherits("QVideoWidget");
}

} // namespace

std::span<const ControlTooltip> MainWindowTooltips()
{
    return kMainWindowTooltips;
}

void RegisterTooltipControls(Tooltips &tooltip, QWidget *window)
{
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (canShowHint(widget))
            tooltip.addTool(widget);
    }
}

void ApplyTooltipTexts(Tooltips &tooltip, QWidget *window, std::span<const ControlTooltip> texts)
{
    for (const ControlTooltip &entry : texts) {
        auto *control = window->findChild<QWidget *>(QLatin1String(entry.control));
        if (!control)
            continue;
        // Covers controls that RegisterTooltipControls passed over, such as a label named in the
        // table.
        if (!tooltip.hasTool(control))
            tooltip.addTool(control);
        tooltip.setToolText(control, QCoreApplication::translate("ControlTooltip", entry.text));
    }
}

std::unique_ptr<Tooltips> MakeMainWindowTooltip(QWidget *window)
{
    // The order matters: create binds the window before anything is registered, and the texts come
    // after the registration with empty ones. The object has no parent, so the returned pointer is
    // its sole owner, and releasing it hides a hint on show.
    auto tooltip = std::make_unique<Tooltips>();
    tooltip->create(window);
    tooltip->setDelayTime(Tooltips::kDelayAutoPop, kMainAutoPopMs);
    tooltip->setMaxTipWidth(kMainMaxTipWidth);
    RegisterTooltipControls(*tooltip, window);
    ApplyTooltipTexts(*tooltip, window, MainWindowTooltips());
    return tooltip;
}

} // namespace tessary::window
