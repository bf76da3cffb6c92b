// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QRandomGenerator>
#include <QStringList>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QSettings;

namespace tessary::window {

struct Settings;

inline const QString kTipsFileName = QStringLiteral("TIPOFDAY.TXT");

// The Tip of the Day: a random line of TIPOFDAY.TXT from the program's
// folder. Modeless; "&Show Tips at Startup" is written to the store at once.
class TipOfTheDayDialog : public QDialog
{
    Q_OBJECT
public:
    // programFolder: where TIPOFDAY.TXT is looked for.
    TipOfTheDayDialog(Settings &settings, QSettings &store, QWidget *parent = nullptr,
                      const QString &programFolder = QCoreApplication::applicationDirPath());

    QStringList tips;
    int tipIndex = 0; // 1-based

    QLabel *tipLabel;
    QPushButton *okButton;
    QPushButton *nextTipButton;
    QCheckBox *showTipsBox;

    // Reads one tip per line (empty lines included) and shows a random one;
    // false when the path is empty or names no regular file.
    bool loadTips(const QString &path);
    void showRandomTip();
    void showCurrentTip();

    // Replaces the uniform random number in [0, 1) that picks a tip.
    void setRandomSource(std::function<double()> random) { m_random = std::move(random); }

private:
    void load(const QString &programFolder);
    void storeShowTipsChoice();

    Settings &m_settings;
    QSettings &m_store;
    QRandomGenerator m_generator;
    std::function<double()> m_random;
};

// Opens a fresh Tip of the Day, modeless, owned by `owner`; it deletes itself
// when closed. programFolder: where TIPOFDAY.TXT is looked for.
TipOfTheDayDialog *OpenTipOfTheDay(Settings &settings, QSettings &store, QWidget *owner,
                                   const QString &programFolder
                                   = QCoreApplication::applicationDirPath());

} // namespace tessary::window
