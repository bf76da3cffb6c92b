// SPDX-License-Identifier: MIT
#include "window/tip_of_the_day_dialog.h"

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
    // One arg call replaces both occurrences of %1, so a translation may use the file name once or
    // several times.
    return TipOfTheDayDialog::tr("That the %1 file was not found? \n\nCreate a text file named %1 "
                                 "using a text editor with 1 tip per line. Then place it in the "
                                 "same directory as the application. ")
        .arg(kTipsFileName);
}

// The lines of the text, each ended by LF or CR LF; a final line end does
// not start another line.
QStringList tipLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    // The split leaves an empty entry after a final line feed, which is removed; "a\n\nb" still
    // gives three tips, the second one blank.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    // At most one carriage return is cut from each line, so files with LF, CR LF or a mixture of
    // both give the same tips.
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

} // namespace

// The settings and the store are kept as references, so both must outlive the dialog.
TipOfTheDayDialog::TipOfTheDayDialog(Settings &settings, QSettings &store, QWidget *parent,
                                     const QString &programFolder)
    : QDialog(parent)
    , tipLabel(new QLabel(this))
    , okButton(new QPushButton(tr("OK"), this))
    , nextTipButton(new QPushButton(tr("&Next Tip"), this))
    , showTipsBox(new QCheckBox(tr("&Show Tips at Startup"), this))
    , m_settings(settings)
    , m_store(store)
{
    // The object names differ from the member names. Code that finds these widgets by name depends
    // on the strings, so renaming a member must not change them.
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(tr("Tip of the Day"));
    tipLabel->setObjectName(QStringLiteral("lblTipText"));
    tipLabel->setWordWrap(true);
    tipLabel->setTextFormat(Qt::PlainText);
    tipLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    tipLabel->setMinimumSize(kTipWidth, kTipHeight);
    okButton->setObjectName(QStringLiteral("cmdOK"));
    okButton->setDefault(true);
    nextTipButton->setObjectName(QStringLiteral("cmdNextTip"));
    showTipsBox->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));

    auto *picture = new QLabel(this);
    picture->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(kPictureSize, kPictureSize));
    picture->setAlignment(Qt::AlignTop);
    auto *didYouKnow = new QLabel(tr("Did you know..."), this);
    QFont bold = didYouKnow->font();
    bold.setBold(true);
    didYouKnow->setFont(bold);

    auto *tipColumn = new QVBoxLayout;
    tipColumn->addWidget(didYouKnow);
    tipColumn->addWidget(tipLabel, 1);
    auto *tipRow = new QHBoxLayout;
    tipRow->addWidget(picture);
    tipRow->addLayout(tipColumn, 1);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(showTipsBox);
    buttonRow->addStretch();
    buttonRow->addWidget(nextTipButton);
    buttonRow->addWidget(okButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tipRow, 1);
    layout->addLayout(buttonRow);

    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(nextTipButton, &QPushButton::clicked, this, &TipOfTheDayDialog::showRandomTip);
    connect(showTipsBox, &QCheckBox::clicked, this, &TipOfTheDayDialog::storeShowTipsChoice);
    // Runs after every widget exists, since it sets the check box and writes the label.
    load(programFolder);
}

void TipOfTheDayDialog::load(const QString &programFolder)
{
    showTipsBox->setChecked(true);
    m_generator.seed(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
    // The lambda reads this dialog's own generator, so the seed above takes effect. It is
    // installed before loadTips because that call already draws a tip; setRandomSource can replace
    // it only after construction.
    m_random = [this] { return m_generator.generateDouble(); };
    if (!loadTips(programFolder + QLatin1Char('/') + kTipsFileName))
        tipLabel->setText(missingTipsText());
}

bool TipOfTheDayDialog::loadTips(const QString &path)
{
    // Turns away directories as well as missing files. A failure here or in open leaves the
    // earlier tips and the index as they were.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    tips = tipLines(QString::fromUtf8(file.readAll()));
    showRandomTip();
    return true;
}

void TipOfTheDayDialog::showRandomTip()
{
    // Maps [0, 1) to 1 up to the tip count: with 4 tips, 0.25 gives 2 and 0.75 gives 4. A replaced
    // source that returned 1.0 would give 5, which showCurrentTip ignores.
    tipIndex = static_cast<int>(m_random() * static_cast<double>(tips.size()) + 1.0);
    showCurrentTip();
}

void TipOfTheDayDialog::showCurrentTip()
{
    // The index is 1-based and the list 0-based. An index outside the list, including the 1 drawn
    // from an empty one, leaves the label untouched.
    if (tipIndex >= 1 && tipIndex <= tips.size())
        tipLabel->setText(tips.at(tipIndex - 1));
}

void TipOfTheDayDialog::storeShowTipsChoice()
{
    // The settings in memory change first and the same value, 1 or 0, is then passed to the store,
    // so the two agree without waiting for the dialog to close.
    m_settings.showTipsAtStartup = showTipsBox->isChecked() ? 1 : 0;
    WriteShowTipsAtStartup(m_store, m_settings.showTipsAtStartup);
}

TipOfTheDayDialog *OpenTipOfTheDay(Settings &settings, QSettings &store, QWidget *owner,
                                   const QString &programFolder)
{
    // The owner deletes the dialog if it goes first; otherwise closing it does. Callers that keep
    // the pointer need to notice either case, for example with a QPointer.
    auto *tip = new TipOfTheDayDialog(settings, store, owner, programFolder);
    tip->setAttribute(Qt::WA_DeleteOnClose);
    tip->setModal(false);
    tip->show();
    return tip;
}

} // namespace tessary::window
