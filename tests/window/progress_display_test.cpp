// SPDX-License-Identifier: MIT
#include "window/progress_display.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

namespace tessary::window {
namespace {

// Two German progress texts, as a loaded translation would give them.
class GermanProgress : public QTranslator
{
public:
    // Looks a text up by context and source together. A null string tells Qt that this translator
    // has nothing for the text, so the source text stays in use.
    [[nodiscard]] QString translate(const char *context, const char *source,
                                    const char * /*disambiguation*/, int /*n*/) const override
    {
        if (QLatin1String(context) != QLatin1String("Progress"))
            return {};
        if (QLatin1String(source) == QLatin1String("Tessary is ready."))
            return QStringLiteral("Tessary ist bereit.");
        if (QLatin1String(source) == QLatin1String("Loading [value] of %1 files..."))
            return QStringLiteral("Lade [value] von %1 Dateien...");
        return {};
    }
    // The base class answers from its loaded messages, and none are loaded here; installTranslator
    // would then treat the translator as empty.
    [[nodiscard]] bool isEmpty() const override { return false; }
};

TEST(ProgressDisplay, ShowsTheEnginesTextsInTheWindowsLanguage)
{
    GermanProgress german;
    QCoreApplication::installTranslator(&german);
    QLabel label;
    QProgressBar bar;
    QTimer ticker;
    ProgressDisplay display(label, bar, ticker);
    display.start();

    display.state.statusText
        = engine::Message("Progress", QT_TRANSLATE_NOOP("Progress", "Tessary is ready."));
    display.sync();
    EXPECT_EQ(label.text(), QStringLiteral("Tessary ist bereit."));

    // Two placeholders are filled from different places: %1 from the argument "10", [value] from
    // the position. With position 3 the German pattern becomes "Lade 3 von 10 Dateien...".
    display.state.progressText = {engine::Message(
        "Progress", QT_TRANSLATE_NOOP("Progress", "Loading [value] of %1 files..."), {"10"})};
    display.state.position = 3;
    display.render();
    EXPECT_TRUE(label.text().startsWith(QStringLiteral("Lade 3 von 10 Dateien... - ")))
        << label.text().toStdString();
    // The translator is installed for the whole application, so it is taken out before later tests
    // compare their texts.
    QCoreApplication::removeTranslator(&german);
}

} // namespace
} // namespace tessary::window
