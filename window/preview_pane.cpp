// SPDX-License-Identifier: MIT
#include "window/preview_pane.h"

#include "engine/case_fold.h"
#include "engine/path_text.h"
#include "engine/safe_open.h"

#include <QAudioOutput>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QMimeDatabase>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSlider>
#include <QStackedLayout>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

#include <array>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace tessary::window {

// Previews one result row as a picture or as playable media. PreviewPane::preview is the entry: it
// clears the old view, remembers the new path in m_shownPath and picks the route by extension, or
// by content when a file has no extension. Pictures are decoded into m_picture and rescaled from
// it whenever the label changes size. The media route first asks isMediaPlayerInstalled, which
// builds the player on first use, so nothing may touch the player or its widgets before that call
// has succeeded.
const char *const kNoMediaPlayerText = QT_TRANSLATE_NOOP(
    "tessary::window::PreviewPane", "Media player not installed, no media preview.");

namespace {

// A listed extension only routes the file to the picture view; readPicture then detects the real
// format from the content.
constexpr std::array<std::string_view, 10> kPictureExtensions
    = {"jpeg", "jpg", "gif", "bmp", "ico", "rle", "cur", "wmf", "emf", "png"};
constexpr std::array<std::string_view, 19> kMediaExtensions
    = {"mpeg", "mpg", "m1v", "mp2",  "mpa",  "mpe", "mp2v", "mpv2", "mp3", "wav",
       "snd",  "au",  "aif", "aifc", "aiff", "mid", "midi", "rmi",  "avi"};

constexpr int kPictureLimitMb = 256;
// Widened before multiplying, since an int product would overflow from 2048 MB up.
constexpr qint64 kPictureLimitBytes = qint64(kPictureLimitMb) * 1024 * 1024;
constexpr int kNameBoxLines = 3;

// N is deduced, so one function serves both lists despite their different lengths.
template <std::size_t N>
bool hasListedExtension(const std::string &path, const std::array<std::string_view, N> &list)
{
    const std::string ext = engine::FileExtension(path);
    for (const std::string_view entry : list)
        if (engine::EqualFolded(ext, entry))
            return true;
    return false;
}

// Opens a regular file by the bytes of its path (never through a name Qt
// would have to decode) as a QFile that owns the descriptor.
bool openByBytes(const std::string &path, QFile &file)
{
    struct stat st
    {
    };
    const int fd = engine::OpenRegularFile(path, st);
    if (fd < 0)
        return false;
    // AutoCloseHandle passes the descriptor to the QFile only when open succeeds; on failure it
    // still belongs to this function and has to be closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool isAbsurdSize(const QSize &size)
{
    if (!size.isValid())
        return false; // unknown before decoding; the allocation limit still applies
    // Computed in 64 bits because 65536 x 65536 would overflow an int. At four bytes a pixel, 8192
    // x 8192 just meets the limit and passes, while 10000 x 10000 needs 400,000,000 bytes and is
    // refused. A zero width or height counts as valid for QSize, so it is caught here.
    const qint64 pixels = qint64(size.width()) * qint64(size.height());
    return pixels <= 0 || pixels * 4 > kPictureLimitBytes;
}

QImage readPicture(QIODevice &device)
{
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    // The size is asked for before read(), so an oversized picture is turned away without being
    // decoded. The caller gets a null image, the same as for a failed read.
    if (isAbsurdSize(reader.size()))
        return {};
    return reader.read();
}

bool isMediaMimeName(const QString &name)
{
    return name.startsWith(QLatin1String("audio/")) || name.startsWith(QLatin1String("video/"));
}

} // namespace

bool IsPictureFile(const std::string &path)
{
    return hasListedExtension(path, kPictureExtensions);
}

bool IsMediaFile(const std::string &path)
{
    // Only a name without an extension costs a look into the file; any other name is decided by
    // the list alone.
    if (engine::FileExtension(path).empty())
        return IsMediaContent(path);
    return hasListedExtension(path, kMediaExtensions);
}

bool IsMediaContent(const std::string &path)
{
    QFile file;
    if (!openByBytes(path, file))
        return false;
    const QMimeType type = QMimeDatabase().mimeTypeForData(&file);
    if (isMediaMimeName(type.name()))
        return true;
    // A type can carry another prefix and still descend from an audio or video type, so its
    // parents are checked too.
    for (const QString &ancestor : type.allAncestors())
        if (isMediaMimeName(ancestor))
            return true;
    return false;
}

bool MultimediaBackendWorks()
{
    // The static runs the query on the first call only; later calls reuse that answer for the life
    // of the process.
    static const bool works = !QMediaFormat().supportedFileFormats(QMediaFormat::Decode).isEmpty();
    return works;
}

QImage LoadPicture(const std::string &path)
{
    QFile file;
    if (!openByBytes(path, file))
        return {};
    return readPicture(file);
}

QImage LoadPicture(const QString &path)
{
    return LoadPicture(QFile::encodeName(path).toStdString());
}

QUrl MediaUrl(const std::string &path)
{
    const QByteArray encoded = QByteArray::fromStdString(path).toPercentEncoding("/");
    return QUrl::fromEncoded(QByteArrayLiteral("file://") + encoded, QUrl::StrictMode);
}

PreviewPane::PreviewPane(QWidget *parent)
    : QWidget(parent)
    , pictureLabel(new QLabel(this))
    , previewBox(new QCheckBox(tr("Pre&view"), this))
    , nameText(new QPlainTextEdit(this))
    , m_backendCheck(&MultimediaBackendWorks)
    , m_errorPicturePath(QCoreApplication::applicationDirPath() + QStringLiteral("/err_read.bmp"))
{
    // This limit is static in Qt and applies to every QImageReader in the process, not just to
    // this pane.
    QImageReader::setAllocationLimit(kPictureLimitMb);

    pictureLabel->setObjectName(QStringLiteral("imgPreview"));
    pictureLabel->setAccessibleName(tr("Preview picture"));
    pictureLabel->setAlignment(Qt::AlignCenter);
    pictureLabel->setFrameShape(QFrame::Box);
    // Ignored keeps the pixmap's size out of the layout; otherwise a scaled picture could push the
    // label larger and set off another rescale.
    pictureLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    pictureLabel->installEventFilter(this);

    previewBox->setObjectName(QStringLiteral("chkPreview"));
    previewBox->setChecked(true);
    connect(previewBox, &QCheckBox::toggled, this, &PreviewPane::setPreviewOn);

    nameText->setObjectName(QStringLiteral("txtFilename"));
    nameText->setAccessibleName(tr("Previewed file"));
    nameText->setReadOnly(true);
    nameText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    nameText->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QPalette buttonFace = nameText->palette();
    buttonFace.setColor(QPalette::Base, buttonFace.color(QPalette::Button));
    nameText->setPalette(buttonFace);
    // Three text lines plus the frame and document margin on both sides: with a line spacing of
    // 17, a frame of 1 and a margin of 4 that is 51 + 2 + 8 = 61 pixels.
    nameText->setFixedHeight(nameText->fontMetrics().lineSpacing() * kNameBoxLines
                             + 2 * nameText->frameWidth()
                             + int(nameText->document()->documentMargin() * 2));

    auto *viewArea = new QWidget(this);
    m_viewStack = new QStackedLayout(viewArea);
    m_viewStack->setContentsMargins(0, 0, 0, 0);
    // The picture is the only page at first; createPlayer adds the media page later.
    m_viewStack->addWidget(pictureLabel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(previewBox);
    layout->addWidget(viewArea, 1);
    layout->addWidget(nameText);
}

PreviewPane::~PreviewPane()
{
    // The player goes first, while its video and audio outputs still exist.
    delete m_player;
    m_player = nullptr;
}

void PreviewPane::preview(const results::ResultRow *row)
{
    if (row == nullptr)
        return;
    const std::string path = row->path();
    // Previewing the shown path again does nothing, so media that is playing does not restart.
    if (!previewBox->isChecked() || (!m_shownPath.empty() && path == m_shownPath))
        return;
    // Has to come before the assignment below, because clearPreview empties m_shownPath.
    clearPreview();
    m_shownPath = path;
    if (IsPictureFile(path)) {
        showPicture(path);
        showName(*row);
    } else if (IsMediaFile(path)) {
        if (isMediaPlayerInstalled()) {
            showMedia(path);
            showName(*row);
        } else {
            nameText->setPlainText(tr(kNoMediaPlayerText));
        }
    }
}

void PreviewPane::clearPreview()
{
    m_shownPath.clear();
    m_picture = QPixmap();
    pictureLabel->clear();
    if (m_player != nullptr) {
        m_player->stop();
        // An empty source makes the player let go of the file, and togglePlayback then has nothing
        // to start.
        m_player->setSource(QUrl());
    }
    nameText->clear();
    nameText->setToolTip(QString());
}

bool PreviewPane::isMediaPlayerInstalled()
{
    // The answer is found once and kept. m_player is read only after the backend check passed and
    // createPlayer ran, as it is null otherwise.
    if (!m_playerInstalled.has_value()) {
        const bool backend = m_backendCheck && m_backendCheck();
        if (backend)
            createPlayer();
        m_playerInstalled = backend && m_player->isAvailable();
    }
    return *m_playerInstalled;
}

void PreviewPane::setPreviewOn(bool checked)
{
    // Switching back on loads nothing by itself; the path was forgotten, so the next preview call
    // shows even the same row again.
    if (!checked)
        clearPreview();
}

void PreviewPane::showPicture(const std::string &path)
{
    m_viewStack->setCurrentWidget(pictureLabel);
    QImage picture = LoadPicture(path);
    // A file that cannot be decoded shows the error picture instead. If that fails too, m_picture
    // is still the empty one left by clearPreview and the label stays blank.
    if (picture.isNull())
        picture = LoadPicture(m_errorPicturePath);
    if (!picture.isNull())
        m_picture = QPixmap::fromImage(std::move(picture));
    showScaledPicture();
}

// The picture fits the box with its aspect ratio kept: a square stays square.
void PreviewPane::showScaledPicture()
{
    const QSize box = pictureLabel->contentsRect().size();
    // Without a picture this clears the label; without room it sets the picture unscaled until a
    // resize event brings a usable box.
    if (m_picture.isNull() || box.isEmpty()) {
        pictureLabel->setPixmap(m_picture);
        return;
    }
    // Scales from the full picture each time, so repeated resizing does not add blur. A 4000 x
    // 2000 picture in a 400 x 400 box becomes 400 x 200.
    pictureLabel->setPixmap(m_picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool PreviewPane::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pictureLabel && event->type() == QEvent::Resize && !m_picture.isNull())
        showScaledPicture();
    return QWidget::eventFilter(watched, event);
}

void PreviewPane::showMedia(const std::string &path)
{
    m_viewStack->setCurrentWidget(m_media);
    m_player->setSource(MediaUrl(path));
    if (m_autoPlay)
        m_player->play();
}

void PreviewPane::showName(const results::ResultRow &row)
{
    // Decoded for display only; bytes that are not valid UTF-8 appear as replacement characters,
    // while opening the file uses the original path.
    nameText->setPlainText(QString::fromUtf8(row.name.data(), qsizetype(row.name.size())));
    const std::string path = row.path();
    nameText->setToolTip(QString::fromUtf8(path.data(), qsizetype(path.size())));
}

void PreviewPane::createPlayer()
{
    m_media = new QWidget(this);
    m_media->setObjectName(QStringLiteral("mpPreview"));
    m_video = new QVideoWidget(m_media);
    m_video->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_playPause = new QToolButton(m_media);
    m_playPause->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    m_position = new QSlider(Qt::Horizontal, m_media);

    auto *controls = new QHBoxLayout;
    controls->addWidget(m_playPause);
    controls->addWidget(m_position, 1);
    auto *layout = new QVBoxLayout(m_media);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_video, 1);
    layout->addLayout(controls);
    m_viewStack->addWidget(m_media);

    m_player = new QMediaPlayer(this);
    // Owned by the player, so it is deleted together with it.
    m_audio = new QAudioOutput(m_player);
    m_player->setAudioOutput(m_audio);
    m_player->setVideoOutput(m_video);

    connect(m_playPause, &QToolButton::clicked, this, &PreviewPane::togglePlayback);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState state) {
                const bool playing = state == QMediaPlayer::PlayingState;
                m_playPause->setIcon(
                    style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
            });
    // The slider counts whole seconds while the player reports milliseconds: 215,400 becomes 215.
    connect(m_player, &QMediaPlayer::durationChanged, m_position,
            [this](qint64 duration) { m_position->setRange(0, int(duration / 1000)); });
    connect(m_player, &QMediaPlayer::positionChanged, m_position, [this](qint64 position) {
        // While the user drags the handle, playback must not pull it back.
        if (!m_position->isSliderDown())
            m_position->setValue(int(position / 1000));
    });
    // sliderMoved comes only from dragging, so the setValue above does not trigger a seek.
    connect(m_position, &QSlider::sliderMoved, m_player,
            [this](int seconds) { m_player->setPosition(qint64(seconds) * 1000); });
}

void PreviewPane::togglePlayback()
{
    if (m_player->playbackState() == QMediaPlayer::PlayingState)
        m_player->pause();
    else if (!m_player->source().isEmpty())
        m_player->play();
}

} // namespace tessary::window
