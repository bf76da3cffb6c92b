/*
 * Builds the group box in which search paths are chosen. The constructor creates the controls and
 * frames as children of the box, so Qt deletes them together with it. It also stores the services,
 * settings and presets it is given, and a function that supplies today's date, which can be
 * replaced after construction.
 */
#include "setup/path_list.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

namespace tessary::setup {

frmSelPath::frmSelPath(shell::MessageService &messages, MyMsgBoxService &myMsgBox,
                       Settings &settings, Presets &presets, QWidget *parent)
    : QGroupBox(QStringLiteral("1. Select Paths"), parent)
    , TabPath(new QTabBar(this))
    , txtPath(new QComboBox(this))
    , cmdBrowseFolder(new QPushButton(this))
    , txtExt(new QComboBox(this))
    , chkSubDir(new QCheckBox(this))
    , chkExclude(new QCheckBox(this))
    , txtMinSz(new QLineEdit(this))
    , txtMaxSz(new QLineEdit(this))
    , cmbDate(new QComboBox(this))
    , txtDate(new QLineEdit(this))
    , cmbSrchArea(new QComboBox(this))
    , cmdAdd(new QPushButton(this))
    , cmdRemove(new QPushButton(this))
    , lstPath(new QTreeWidget(this))
    , m_messages(messages)
    , m_myMsgBox(myMsgBox)
    , m_settings(settings)
    , m_presets(presets)
    , m_today([] { return QDate::currentDate(); })
{
    // frmPath is an array, so its widgets are created in the body, after the single controls of
    // the initialiser list.
    for (auto &frame : frmPath)
        frame = new QWidget(this);
}

std::vector<engine::PathEntry> frmSelPath::entries() const
{
    return {};
}
void frmSelPath::setEntries(const std::vector<engine::PathEntry> &) {}
void frmSelPath::cmdAdd_Click() {}
void frmSelPath::cmdRemove_Click() {}
void frmSelPath::cmdBrowseFolder_Click() {}
void frmSelPath::cmbDate_Click() {}
bool frmSelPath::CheckSizeBox(QLineEdit *)
{
    return true;
}
void frmSelPath::Init() {}
void frmSelPath::LayoutPathFrame() {}
void frmSelPath::setTooltip(cTooltip *tooltip)
{
    m_tooltip = tooltip;
}
// Replaces the default source, QDate::currentDate(), for instance with a fixed date.
void frmSelPath::setToday(std::function<QDate()> today)
{
    m_today = std::move(today);
}

} // namespace tessary::setup
