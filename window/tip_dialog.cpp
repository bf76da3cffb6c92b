/*
 * Shows a random line of a text file in a small dialog and records whether tips are wanted at
 * startup. The constructor builds the widgets, connects the buttons and finally calls Load, which
 * seeds the generator and reads the file through LoadTips. A successful read and the Next Tip
 * button both go through ShowRandomTip, which draws a 1-based index that DisplayCurrentTip turns
 * into label text.
 */
#include "window/tip_dialog.h"

#include "window/settings.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace tessary::window {

namespace {

constexpr int kTipWidth = 380;
constexpr int kTipHeight = 120;
constexpr int kPictureSize = 48;

QString missingTipsText()
{
    return QStringLiteral("That the ") + kTipsFileName + QStringLiteral(" file was not found? ")
           + QStringLiteral("\n\n") + QStringLiteral("Create a text file named ") + kTipsFileName
           + QStringLiteral(" using a text editor with 1 tip per line. ")
           + QStringLiteral("Then place it in the same directory as the application. ");
}

// The lines of the text, each ended by LF or CR LF; a final line end does
// not start another line.
QStringList tipLines(const QString &text)
{
    // Splitting an empty string yields one empty entry, so without this an empty file would count
    // as one blank tip.
    if (text.isEmpty())
        return {};
    // "a\nb\n" splits into "a", "b" and "", and the last entry is dropped below. Blank lines in
    // the middle stay as tips.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

} // namespace

frmTip::frmTip(Settings &settings, QSettings &store, QWidget *parent, const QString &programFolder)
    : QDialog(parent)
    , lblTipText(new QLabel(this))
    , cmdOK(new QPushButton(QStringLiteral("OK"), this))
    , cmdNextTip(new QPushButton(QStringLiteral("&Next Tip"), this))
    , chkLoadTipsAtStartup(new QCheckBox(QStringLiteral("&Show Tips at Startup"), this))
    , m_settings(settings)
    , m_store(store)
{
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(QStringLiteral("Tip of the Day"));
    lblTipText->setObjectName(QStringLiteral("lblTipText"));
    lblTipText->setWordWrap(true);
    lblTipText->setTextFormat(Qt::PlainText);
    lblTipText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lblTipText->setMinimumSize(kTipWidth, kTipHeight);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdNextTip->setObjectName(QStringLiteral("cmdNextTip"));
    chkLoadTipsAtStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));

    auto *picture = new QLabel(this);
    picture->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(kPictureSize, kPictureSize));
    picture->setAlignment(Qt::AlignTop);
    auto *didYouKnow = new QLabel(QStringLiteral("Did you know..."), this);
    QFont bold = didYouKnow->font();
    bold.setBold(true);
    didYouKnow->setFont(bold);

    auto *tipColumn = new QVBoxLayout;
    tipColumn->addWidget(didYouKnow);
    tipColumn->addWidget(lblTipText, 1);
    auto *tipRow = new QHBoxLayout;
    tipRow->addWidget(picture);
    tipRow->addLayout(tipColumn, 1);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(chkLoadTipsAtStartup);
    buttonRow->addStretch();
    buttonRow->addWidget(cmdNextTip);
    buttonRow->addWidget(cmdOK);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tipRow, 1);
    layout->addLayout(buttonRow);

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdNextTip, &QPushButton::clicked, this, &frmTip::ShowRandomTip);
    // The clicked signal is not emitted by setChecked, so the initial check in Load does not write
    // to the store.
    connect(chkLoadTipsAtStartup, &QCheckBox::clicked, this, &frmTip::chkLoadTipsAtStartup_Click);
    // Must stay last, because Load uses the label and the check box.
    Load(programFolder);
}

void frmTip::Load(const QString &programFolder)
{
    chkLoadTipsAtStartup->setChecked(true);
    m_generator.seed(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
    // Has to be set before LoadTips, which reaches ShowRandomTip on success; calling an empty
    // std::function throws.
    m_random = [this] { return m_generator.generateDouble(); };
    if (!LoadTips(programFolder + QLatin1Char('/') + kTipsFileName))
        lblTipText->setText(missingTipsText());
}

bool frmTip::LoadTips(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    mTips = tipLines(QString::fromUtf8(file.readAll()));
    ShowRandomTip();
    return true;
}

void frmTip::ShowRandomTip()
{
    // The product is below the tip count, so adding 1 and truncating gives 1 to the count: with 5
    // tips, 0.0 gives 1, 0.5 gives 3 (from 3.5) and 0.99 gives 5 (from 5.95).
    mTipIndex = static_cast<int>(m_random() * static_cast<double>(mTips.size()) + 1.0);
    DisplayCurrentTip();
}

void frmTip::DisplayCurrentTip()
{
    // With no tips the drawn index is 1, which exceeds the size 0, so the label keeps its text.
    // That is how the missing-file message survives a click on Next Tip.
    if (mTipIndex >= 1 && mTipIndex <= mTips.size())
        lblTipText->setText(mTips.at(mTipIndex - 1));
}

void frmTip::chkLoadTipsAtStartup_Click()
{
    m_settings.ShowTipsAtStartup = chkLoadTipsAtStartup->isChecked() ? 1 : 0;
    WriteShowTipsAtStartup(m_store, m_settings.ShowTipsAtStartup);
}

frmTip *OpenTipOfTheDay(Settings &settings, QSettings &store, QWidget *owner,
                        const QString &programFolder)
{
    // With WA_DeleteOnClose, accepting or closing the dialog destroys it, so the returned pointer
    // must not be used after that.
    auto *tip = new frmTip(settings, store, owner, programFolder);
    tip->setAttribute(Qt::WA_DeleteOnClose);
    tip->setModal(false);
    tip->show();
    return tip;
}

} // namespace tessary::window
