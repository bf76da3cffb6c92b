// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <span>

class QAbstractItemView;
class QFontMetrics;
class QModelIndex;
class QWidget;

namespace tessary::window {

// Tool tips of the controls of one window, over Qt's tool tip: a text per
// control, an auto-pop delay and a maximum width to which the text is
// wrapped. The object watches the help events of its controls (for an item
// view, of its viewport too); a control without a text shows no hint of its
// own. Destroying the object takes every hint away.
class Tooltips : public QObject
{
    Q_OBJECT
public:
    // Delay types of delayTime.
    static constexpr int kDelayAutomatic = 0;
    static constexpr int kDelayReshow = 1;
    static constexpr int kDelayAutoPop = 2;
    static constexpr int kDelayInitial = 3;

    explicit Tooltips(QObject *parent = nullptr);
    ~Tooltips() override;

    // Binds the tool tips to a window; false when there is none.
    bool create(QWidget *form);
    // Registers a control with its text; false when the object was not
    // created or the control is already registered.
    bool addTool(QWidget *control, const QString &text = QString());
    [[nodiscard]] bool hasTool(const QWidget *control) const;
    [[nodiscard]] QString toolText(const QWidget *control) const;
    // Changes the text of a registered control; a hint on show is updated.
    void setToolText(QWidget *control, const QString &text);
    [[nodiscard]] int toolCount() const { return static_cast<int>(m_texts.size()); }
    // Milliseconds. Writing the automatic delay sets the three others from it.
    [[nodiscard]] int delayTime(int type) const;
    void setDelayTime(int type, int milliseconds);
    // Pixels; zero or less means unlimited.
    [[nodiscard]] int maxTipWidth() const { return m_maxTipWidth; }
    void setMaxTipWidth(int pixels) { m_maxTipWidth = pixels; }

    // The text of the control as the hint shows it.
    [[nodiscard]] QString shownText(const QWidget *control) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void forget(QObject *control);
    void showHint(QWidget *control, const QPoint &globalPos);

    QPointer<QWidget> m_form;
    QHash<const QWidget *, QString> m_texts;
    QHash<QObject *, QWidget *> m_watched; // the control or its viewport -> control
    QPointer<QWidget> m_shownFor;
    std::array<int, 4> m_delays{500, 100, 5000, 500};
    int m_maxTipWidth = 0;
};

// Breaks the text into lines no wider than maxWidth pixels, at blanks where
// possible (blanks inside a line are kept), and returns it as rich text that
// shows the lines exactly as they are.
QString FormatTipText(const QString &text, const QFontMetrics &metrics, int maxWidth);

// Hover hints of list views.
enum class ListHintKind {
    PathList,   // the path list: "Path: ...", "Exclude: Yes/No", then the cells
    FolderList, // the Smart Marker's folder list: the row text, then the cells
    ResultList, // a result list: "Name: ...", then the cells
};

// The role in which a path list model answers, on column 0, the icon of the
// entry: 1 include, 2 exclude.
inline constexpr int kPathEntryIconRole = Qt::UserRole + 77;

// The hint of one row: the first line by kind, then a line "header: cell" for
// every cell that is not blank; the order markers "^ " and "v " are taken out
// of the headers. Hidden columns are left out.
QString ListHintText(const QAbstractItemView *list, const QModelIndex &row, ListHintKind kind);

// Sets the hint of the list to the row under the point (viewport
// coordinates), or to "" over no row. The hint is not rebuilt while the
// pointer stays on the row it was last set for; one remembered row serves
// all lists. Nothing happens without a tooltip object.
void ShowListHint(int x, int y, QAbstractItemView *list, Tooltips *tooltip, ListHintKind kind);
// Forgets the remembered row.
void ForgetListHintRow();

// Calls ShowListHint on every pointer move over the list, with the tooltip
// object that `tooltip` returns at that moment (null: no hint, for example
// while tool tips are off).
void AttachListHint(QAbstractItemView *list, std::function<Tooltips *()> tooltip,
                    ListHintKind kind);

// The tool tip texts of the main window's controls, by object name.
struct ControlTooltip
{
    const char *control;
    const char *text;
};
std::span<const ControlTooltip> MainWindowTooltips();

// Registers, with an empty text, every named control of the window that can
// show a hint (not labels, pictures, menus or media players).
void RegisterTooltipControls(Tooltips &tooltip, QWidget *window);
// Sets the texts of the controls found by name; missing controls are skipped.
void ApplyTooltipTexts(Tooltips &tooltip, QWidget *window, std::span<const ControlTooltip> texts);
// The main window's tool tips: auto-pop after 20 seconds, 360 pixels wide,
// every control registered and the texts of MainWindowTooltips set.
std::unique_ptr<Tooltips> MakeMainWindowTooltip(QWidget *window);

} // namespace tessary::window
