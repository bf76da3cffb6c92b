// SPDX-License-Identifier: MIT
#include "window/preview_pane.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMediaPlayer>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

using namespace tessary::results;
using namespace tessary::window;

namespace {

// Appends the low width bytes of value, lowest byte first, and drops what lies above them. So 2000
// with width 4 becomes d0 07 00 00. A width above 4 would shift a 32-bit value by 32 bits or more,
// which C++ leaves undefined.
void putLe(std::string &bytes, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A mono 8-bit PCM sound of a quarter second: the 44-byte header and samples.
std::string waveBytes()
{
    const std::uint32_t samples = 2000;
    std::string bytes = "RIFF";
    // This size counts what follows its own first 8 bytes: the other 36 bytes of the header plus
    // the samples, here 2036.
    putLe(bytes, 36 + samples, 4);
    bytes += "WAVEfmt ";
    putLe(bytes, 16, 4);
    putLe(bytes, 1, 2);    // PCM
    putLe(bytes, 1, 2);    // channels
    putLe(bytes, 8000, 4); // sample rate
    putLe(bytes, 8000, 4); // bytes per second
    putLe(bytes, 1, 2);    // block align
    putLe(bytes, 8, 2);    // bits per sample
    bytes += "data";
    putLe(bytes, samples, 4);
    // 8-bit PCM is unsigned with silence at 0x80, so 0x40 and 0xc0 lie equally far on either side
    // of it. One wave takes 16 samples, which makes a 500 Hz tone at 8000 samples per second.
    for (std::uint32_t i = 0; i < samples; ++i)
        bytes.push_back(static_cast<char>(i % 16 < 8 ? 0x40 : 0xc0));
    return bytes;
}

// The header of a 24-bit bitmap that claims 60000 x 60000 pixels.
std::string hugeBitmapHeader()
{
    // The file size and the pixel offset are both 54, the 14-byte file header plus the 40-byte
    // info header, so no pixel data follows. The claimed pixels would need about 10.8 GB at three
    // bytes each.
    std::string bytes = "BM";
    putLe(bytes, 54, 4);
    putLe(bytes, 0, 4);
    putLe(bytes, 54, 4);
    putLe(bytes, 40, 4);
    putLe(bytes, 60000, 4);
    putLe(bytes, 60000, 4);
    putLe(bytes, 1, 2);
    putLe(bytes, 24, 2);
    putLe(bytes, 0, 4);
    putLe(bytes, 0, 4);
    putLe(bytes, 2835, 4);
    putLe(bytes, 2835, 4);
    putLe(bytes, 0, 4);
    putLe(bytes, 0, 4);
    return bytes;
}

// Gives each test a fresh folder, a pane and an error picture unlike the test pictures: 7 x 5 and
// green, where the default picture is 40 x 30 and red. The size alone therefore tells which of the
// two the pane shows.
class PreviewPaneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The slash at the end lets the helpers and tests build a path by appending the name.
        root = dir.path().toStdString() + "/";
        QImage error(7, 5, QImage::Format_RGB32);
        error.fill(Qt::green);
        ASSERT_TRUE(error.save(dir.filePath(QStringLiteral("err_read.bmp")), "BMP"));
        pane.setErrorPicturePath(dir.filePath(QStringLiteral("err_read.bmp")));
        pane.setAutoPlay(false);
    }

    // Writes bytes to name under root and returns the full path. The stream is a temporary that
    // closes at the end of its statement, so the contents are on disk before the caller uses the
    // path. A folder within name must exist already.
    std::string file(const std::string &name, const std::string &bytes)
    {
        std::ofstream(root + name, std::ios::binary) << bytes;
        return root + name;
    }

    // The format is passed explicitly, so the encoding doesn't depend on the extension in name. A
    // failed save ends only this helper, and the test that called it goes on.
    void picture(const std::string &name, const char *format, QSize size = {40, 30})
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(QString::fromStdString(root + name), format));
    }

    // Fills in just the name and the folder; joined, they give the path that the tooltip checks
    // expect.
    ResultRow row(const std::string &name) const
    {
        ResultRow r;
        r.name = name;
        r.folder = root;
        return r;
    }

    QSize shownPictureSize() const { return pane.picture().size(); }
    QString nameText() const { return pane.nameText->toPlainText(); }

    // Members are destroyed in reverse order, so the pane is gone before dir deletes the folder
    // with its files.
    QTemporaryDir dir;
    std::string root;
    PreviewPane pane;
};

} // namespace

TEST(PreviewExtensions, PictureAndMediaListsIgnoreCase)
{
    struct Case
    {
        const char *path;
        bool picture;
        bool media;
    };
    // The test creates none of these files, so the answers have to come from the names. The last
    // case has .jpg in a folder name, which must not count as the extension of notes.txt.
    const Case cases[] = {
        {"/p/photo.JPG", true, false},    {"/p/a.Jpeg", true, false},
        {"/p/shot.png", true, false},     {"/p/icon.ico", true, false},
        {"/p/scan.tif", false, false},    {"/p/song.MP3", false, true},
        {"/p/clip.avi", false, true},     {"/p/tune.MiDi", false, true},
        {"/p/archive.zip", false, false}, {"/p/my.jpg/notes.txt", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsPictureFile(c.path), c.picture);
        EXPECT_EQ(IsMediaFile(c.path), c.media);
    }
}

TEST_F(PreviewPaneTest, FileWithoutExtensionIsMediaOnlyByItsContent)
{
    file("notes", "just some text\n");
    // The dot in the folder name checks that my.dir/sound still counts as having no extension and
    // is judged by its bytes.
    ASSERT_EQ(::mkdir((root + "my.dir").c_str(), 0700), 0);
    file("my.dir/sound", waveBytes());
    file("empty", "");

    EXPECT_FALSE(IsMediaFile(root + "notes"));
    EXPECT_TRUE(IsMediaFile(root + "my.dir/sound"));
    EXPECT_FALSE(IsPictureFile(root + "my.dir/sound"));
    EXPECT_FALSE(IsMediaFile(root + "empty"));
    EXPECT_FALSE(IsMediaFile(root + "missing"));
}

TEST_F(PreviewPaneTest, PictureShowsWithItsNameAndFullPathAsTooltip)
{
    picture("photo.JPG", "JPG");
    const ResultRow r = row("photo.JPG");

    pane.preview(&r);

    EXPECT_EQ(shownPictureSize(), QSize(40, 30));
    // The pane itself is never shown here, so isVisible() would be false. isVisibleTo() asks
    // whether the label would appear if the pane did.
    EXPECT_TRUE(pane.pictureLabel->isVisibleTo(&pane));
    EXPECT_EQ(nameText(), QStringLiteral("photo.JPG"));
    EXPECT_EQ(pane.nameText->toolTip(), QString::fromStdString(root + "photo.JPG"));
}

// The picture fills the box in one direction and keeps its aspect ratio.
void expectFitted(const QLabel &box, QSize picture)
{
    // contentsRect() leaves out the frame and margins, so this is the room the picture really has.
    const QSize area = box.contentsRect().size();
    const QSize shown = box.pixmap().size();
    EXPECT_TRUE(shown.width() == area.width() || shown.height() == area.height())
        << shown.width() << "x" << shown.height() << " in " << area.width() << "x" << area.height();
    EXPECT_LE(shown.width(), area.width());
    // The ratios below are compared by cross products, which stay in whole numbers. A 400 x 100
    // picture shown at 218 x 54 gives 21800 - 21600 = 200, within the allowed 400; that allowance
    // equals one pixel on the shorter side.
    EXPECT_LE(shown.height(), area.height());
    // Equal ratios, give or take the pixel rounding makes.
    EXPECT_LE(std::abs(shown.width() * picture.height() - shown.height() * picture.width()),
              std::max(picture.width(), picture.height()));
}

TEST_F(PreviewPaneTest, PictureFitsTheBoxWithItsAspectRatioKept)
{
    picture("square.png", "PNG", {30, 30});
    picture("wide.png", "PNG", {400, 100});
    pane.resize(220, 400);
    // A hidden widget gets its resize event only once it is shown, so the fit can be measured only
    // on a visible pane.
    pane.show();
    const ResultRow square = row("square.png");
    const ResultRow wide = row("wide.png");

    pane.preview(&square);
    expectFitted(*pane.pictureLabel, {30, 30}); // a square stays square, never a tall rectangle
    pane.preview(&wide);
    expectFitted(*pane.pictureLabel, {400, 100});
    pane.resize(400, 300);
    // Lets pending layout and resize events run before the label is measured.
    QCoreApplication::processEvents();
    expectFitted(*pane.pictureLabel, {400, 100}); // fitted again on resize
    // The pane's own picture keeps its full size; only the pixmap in the label is scaled.
    EXPECT_EQ(pane.picture().size(), QSize(400, 100));
}

TEST_F(PreviewPaneTest, TheFileShownAlreadyIsNotLoadedAgain)
{
    picture("a.jpg", "JPG");
    const ResultRow a = row("a.jpg");
    pane.preview(&a);
    EXPECT_EQ(pane.shownPath(), root + "a.jpg");
    // With the file gone, a second load would fail and bring up the 7 x 5 error picture, so a size
    // of 40 x 30 proves that nothing was read again.
    ASSERT_EQ(std::remove((root + "a.jpg").c_str()), 0);
    pane.preview(&a); // a second click on the same row: the picture stays
    EXPECT_EQ(shownPictureSize(), QSize(40, 30));
    pane.clearPreview();
    EXPECT_EQ(pane.shownPath(), "");
}

TEST_F(PreviewPaneTest, PictureWhoseNameIsNotUtf8StillShows)
{
    picture("plain.png", "PNG");
    // The bytes ff and fe never occur in UTF-8. The file is made under a plain name and then
    // renamed with the C call, because the picture helper goes through QString, which would
    // replace these bytes.
    const std::string odd = "\xff\xfeodd.png";
    ASSERT_EQ(std::rename((root + "plain.png").c_str(), (root + odd).c_str()), 0);
    const ResultRow r = row(odd);

    pane.preview(&r);

    EXPECT_EQ(shownPictureSize(), QSize(40, 30));
    EXPECT_EQ(nameText(), QStringLiteral("\uFFFD\uFFFDodd.png"));
    std::remove((root + odd).c_str()); // QTemporaryDir cannot remove such a name
}

TEST_F(PreviewPaneTest, PictureThatCannotBeLoadedShowsTheErrorPicture)
{
    struct Case
    {
        const char *name;
        std::string bytes;
    };
    // Covers a JPEG start followed by junk, a file with no bytes, a well-formed header with an
    // enormous size, and a type that isn't decoded.
    const Case cases[] = {
        {"broken.jpg", "\xff\xd8\xff\xe0 this is not a picture"},
        {"empty.gif", ""},
        {"huge.bmp", hugeBitmapHeader()},
        {"drawing.wmf", "\xd7\xcd\xc6\x9a not decoded here"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        file(c.name, c.bytes);
        const ResultRow r = row(c.name);
        pane.preview(&r);
        EXPECT_EQ(shownPictureSize(), QSize(7, 5));
        // The middle pixel of the 7 x 5 picture. BMP stores colours without loss, so an exact
        // match is fair.
        EXPECT_EQ(pane.picture().toImage().pixelColor(3, 2), QColor(Qt::green));
        EXPECT_EQ(nameText(), QString::fromUtf8(c.name));
    }
}

TEST_F(PreviewPaneTest, PipeNamedLikeAPictureOrMediaIsNotOpenedForReading)
{
    // Opening a pipe for reading normally blocks until a writer appears, and none does here. One
    // name leads to the picture loader, the other, having no extension, to the content check.
    ASSERT_EQ(::mkfifo((root + "pipe.jpg").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((root + "pipe").c_str(), 0600), 0);
    const ResultRow r = row("pipe.jpg");

    pane.preview(&r); // a blocking open would hang here

    EXPECT_EQ(shownPictureSize(), QSize(7, 5));
    EXPECT_FALSE(IsMediaFile(root + "pipe"));
}

TEST_F(PreviewPaneTest, MissingErrorPictureLeavesThePictureEmpty)
{
    pane.setErrorPicturePath(QString::fromStdString(root + "no-such.bmp"));
    file("broken.jpg", "garbage");
    const ResultRow r = row("broken.jpg");

    pane.preview(&r);

    EXPECT_TRUE(pane.pictureLabel->pixmap().isNull());
    EXPECT_EQ(nameText(), QStringLiteral("broken.jpg"));
}

TEST(PreviewErrorPicture, ShippedBitmapIsAPicture)
{
    // The path starts from this source file, so the test needs the source tree at run time. Two
    // steps up from tests/window lead to the folder that holds window.
    const QString source = QFileInfo(QString::fromUtf8(__FILE__)).absolutePath()
                           + QStringLiteral("/../../window/err_read.bmp");
    const QImage image = LoadPicture(source);
    EXPECT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 16);
}

TEST_F(PreviewPaneTest, OtherFilesClearThePaneAndLeaveTheNameBoxEmpty)
{
    picture("photo.jpg", "JPG");
    file("archive.zip", "PK\x03\x04");
    file("README", "read me first\n");
    const ResultRow photo = row("photo.jpg");

    for (const char *name : {"archive.zip", "README"}) {
        SCOPED_TRACE(name);
        // The photo comes first in each round so that the next preview has something to clear.
        pane.preview(&photo);
        const ResultRow other = row(name);
        pane.preview(&other);
        EXPECT_TRUE(pane.pictureLabel->pixmap().isNull());
        EXPECT_EQ(nameText(), QString());
        EXPECT_EQ(pane.nameText->toolTip(), QString());
    }
    EXPECT_EQ(pane.mediaPreview(), nullptr); // no player made for files that are not media
}

TEST_F(PreviewPaneTest, ClearingPreviewEmptiesThePaneAndRowsThenChangeNothing)
{
    picture("a.jpg", "JPG");
    // A size other than the default tells b from a in the last check.
    picture("b.jpg", "JPG", {12, 12});
    const ResultRow a = row("a.jpg");
    const ResultRow b = row("b.jpg");
    EXPECT_TRUE(pane.previewBox->isChecked());
    EXPECT_EQ(pane.previewBox->text(), QStringLiteral("Pre&view"));
    pane.preview(&a);

    pane.previewBox->click();
    EXPECT_TRUE(pane.pictureLabel->pixmap().isNull());
    EXPECT_EQ(nameText(), QString());

    pane.preview(&b);
    EXPECT_TRUE(pane.pictureLabel->pixmap().isNull());

    pane.previewBox->click();
    EXPECT_TRUE(pane.pictureLabel->pixmap().isNull()); // ticking again shows nothing yet
    // This row was turned down while the box was unticked, so it must not have been remembered as
    // the file already shown, or it would be skipped now.
    pane.preview(&b);
    EXPECT_EQ(shownPictureSize(), QSize(12, 12));
}

TEST_F(PreviewPaneTest, NoCurrentRowKeepsWhatThePaneShows)
{
    picture("a.jpg", "JPG");
    const ResultRow a = row("a.jpg");
    pane.preview(&a);

    pane.preview(nullptr);

    EXPECT_EQ(shownPictureSize(), QSize(40, 30));
    EXPECT_EQ(nameText(), QStringLiteral("a.jpg"));
}

TEST_F(PreviewPaneTest, NameBoxCanBeReadButNotEdited)
{
    picture("a.jpg", "JPG");
    const ResultRow a = row("a.jpg");
    pane.preview(&a);

    // Typing is tried for real, so the test covers the behaviour as well as the read-only flag
    // checked below.
    QTest::keyClicks(pane.nameText, QStringLiteral("xyz"));

    EXPECT_TRUE(pane.nameText->isReadOnly());
    EXPECT_EQ(nameText(), QStringLiteral("a.jpg"));
    EXPECT_EQ(pane.nameText->palette().color(QPalette::Base),
              pane.nameText->palette().color(QPalette::Button));
}

TEST_F(PreviewPaneTest, WithoutMediaBackendSoundShowsTheNotInstalledText)
{
    // Replacing the check makes the result the same on machines that do have a backend. The sound
    // file itself is valid, so the check alone decides the outcome.
    pane.setBackendCheck([] { return false; });
    file("song.wav", waveBytes());
    picture("a.jpg", "JPG");
    const ResultRow a = row("a.jpg");
    const ResultRow song = row("song.wav");
    pane.preview(&a);

    pane.preview(&song);

    EXPECT_EQ(nameText(), QStringLiteral("Media player not installed, no media preview."));
    EXPECT_TRUE(pane.pictureLabel->pixmap().isNull());
    EXPECT_EQ(pane.mediaPreview(), nullptr);
    EXPECT_FALSE(pane.isMediaPlayerInstalled());
}

TEST_F(PreviewPaneTest, SoundWithoutExtensionGoesToThePlayer)
{
    if (!MultimediaBackendWorks())
        GTEST_SKIP() << "no working multimedia backend on this machine";
    const std::string path = file("sound", waveBytes());
    const ResultRow sound = row("sound");

    pane.preview(&sound);

    // Fatal on failure, because the lines below dereference the pointer.
    ASSERT_NE(pane.mediaPreview(), nullptr);
    EXPECT_TRUE(pane.mediaPreview()->isVisibleTo(&pane));
    EXPECT_FALSE(pane.pictureLabel->isVisibleTo(&pane));
    EXPECT_EQ(pane.player()->source(), QUrl::fromLocalFile(QString::fromStdString(path)));
    EXPECT_EQ(nameText(), QStringLiteral("sound"));
    EXPECT_EQ(pane.nameText->toolTip(), QString::fromStdString(path));

    pane.clearPreview();
    // Clearing must also take the file away from the player, not just empty the name box.
    EXPECT_TRUE(pane.player()->source().isEmpty());
    EXPECT_EQ(nameText(), QString());
}

TEST(PreviewMediaUrl, KeepsBytesThatAreNotUtf8)
{
    EXPECT_EQ(MediaUrl("/music/a b/\xc3\xa9t\xc3\xa9.mp3"),
              QUrl::fromLocalFile(QStringLiteral("/music/a b/\u00e9t\u00e9.mp3")));
    // A lone ff byte has no QString form that converts back to it, so the URL must carry it
    // percent-encoded as %FF. A replacement character would come out as %EF%BF%BD and name another
    // file.
    const QUrl odd = MediaUrl("/music/\xff.mp3");
    EXPECT_TRUE(odd.isValid());
    EXPECT_EQ(odd.toEncoded(), QByteArrayLiteral("file:///music/%FF.mp3"));
}
