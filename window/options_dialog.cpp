#include "window/options_dialog.h"

#include "window/form_helpers.h"
#include "window/histories.h"
#include "shell/file_dialogs.h"
#include "shell/message_service.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessary::window {

namespace {

// Programs on Linux have no extension, so the picker lists every file.
QString editorFilter()
{
    const QChar nul(u'\0');
    return QStringLiteral("All Files") + nul + QStringLiteral("*.*") + nul + nul;
}

} // namespace

frmOptions::frmOptions(Settings &settings, QSettings &store, const HistoryCombos &combos,
                       shell::MessageService &messages, shell::ShellDialogs &dialogs,
                       QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , chkLoadTipsAtStartup(
          MakeCheckBox(this, QStringLiteral("&Show Tips at Startup"), "chkLoadTipsAtStartup"))
    , chkNoTooltips(MakeCheckBox(this, QStringLiteral("&Disable Tool tips"), "chkNoTooltips"))
    , txtEditor(new QLineEdit(this))
    , cmdBrowse(MakeButton(this, QStringLiteral("&Browse..."), "cmdBrowse"))
    , cmdClrHist(MakeButton(this, QStringLiteral("Clear &History"), "cmdClrHist"))
    , cmdResetTips(MakeButton(this, QStringLiteral("Reset Warnings and Tips"), "cmdResetTips"))
    , OKButton(MakeButton(this, QStringLiteral("OK"), "OKButton"))
    , CancelButton(MakeButton(this, QStringLiteral("Cancel"), "CancelButton"))
    , m_settings(settings)
    , m_store(store)
    , m_combos(combos)
    , m_messages(messages)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    setModal(true);
    txtEditor->setObjectName(QStringLiteral("txtEditor"));
    OKButton->setDefault(true);
    for (QPushButton *button : {cmdBrowse, cmdClrHist, cmdResetTips, CancelButton})
        button->setAutoDefault(false);

    auto *editorRow = new QHBoxLayout;
    editorRow->addWidget(txtEditor, 1);
    editorRow->addWidget(cmdBrowse);
    auto *actionRow = new QHBoxLayout;
    actionRow->addWidget(cmdClrHist);
    actionRow->addWidget(cmdResetTips);
    actionRow->addStretch();
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(OKButton);
    buttonRow->addWidget(CancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(chkLoadTipsAtStartup);
    layout->addWidget(chkNoTooltips);
    layout->addWidget(new QLabel(QStringLiteral("Default Editor:"), this));
    layout->addLayout(editorRow);
    layout->addLayout(actionRow);
    layout->addLayout(buttonRow);
    txtEditor->setMinimumWidth(360);

    connect(OKButton, &QPushButton::clicked, this, &frmOptions::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmOptions::cmdBrowse_Click);
    connect(cmdClrHist, &QPushButton::clicked, this, &frmOptions::cmdClrHist_Click);
    connect(cmdResetTips, &QPushButton::clicked, this, &frmOptions::cmdResetTips_Click);
    Load();
}

void frmOptions::setTooltipSwitch(std::function<void()> InitTooltips,
                                  std::function<void()> RemoveTooltips)
{
    m_initTooltips = std::move(InitTooltips);
    m_removeTooltips = std::move(RemoveTooltips);
}

void frmOptions::Load()
{
    chkLoadTipsAtStartup->setChecked(m_settings.ShowTipsAtStartup != 0);
    chkNoTooltips->setChecked(m_settings.NoTooltips != 0);
    txtEditor->setText(m_settings.DefaultEditor);
}

void frmOptions::OKButton_Click()
{
    const std::int16_t noTooltips = chkNoTooltips->isChecked() ? 1 : 0;
    if (noTooltips != m_settings.NoTooltips) {
        const auto &toggle = noTooltips == 1 ? m_removeTooltips : m_initTooltips;
        if (toggle)
            toggle();
    }
    m_settings.ShowTipsAtStartup = chkLoadTipsAtStartup->isChecked() ? 1 : 0;
    m_settings.NoTooltips = noTooltips;
    m_settings.DefaultEditor = txtEditor->text();
    accept();
}

void frmOptions::cmdBrowse_Click()
{
    const QString editor = m_settings.DefaultEditor;
    const QString chosen
        = shell::ShowFileDialog(m_dialogs, editorFilter(), this, true,
                                QStringLiteral("Default editor"), editor, QString(), editor);
    if (!chosen.isEmpty())
        txtEditor->setText(chosen);
}

void frmOptions::cmdClrHist_Click()
{
    DeleteHistorySections(m_store);
    if (m_combos.txtPath)
        ClearHistoryEntries(m_combos.txtPath);
    if (m_combos.txtExt)
        ClearHistoryEntries(m_combos.txtExt);
}

void frmOptions::cmdResetTips_Click()
{
    ResetWarningsAndTips(m_settings);
    shell::MessageRequest done;
    done.text = QStringLiteral("Warnings and tips will be shown again.");
    done.title = QStringLiteral("Reset warnings and tips");
    done.icon = shell::MsgIcon::Information;
    done.buttons = shell::MsgButtons::OK;
    m_messages.show(done);
}

} // namespace tessary::window
