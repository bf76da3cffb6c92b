// SPDX-License-Identifier: MIT
#pragma once

#include "results/result_lists.h"

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QAudioOutput;
class QCheckBox;
class QLabel;
class QMediaPlayer;
class QPlainTextEdit;
class QSlider;
class QStackedLayout;
class QToolButton;
class QUrl;
class QVideoWidget;

namespace tessary::window {

// The text of the name box when no media backend works.
extern const char *const kNoMediaPlayerText;

// Whether the path's extension is one of the picture extensions ("jpeg",
// "jpg", "gif", "bmp", "ico", "rle", "cur", "wmf", "emf", "png"), ignoring case.
bool IsPictureFile(const std::string &path);
// Whether the path's extension is one of the sound and video extensions,
// ignoring case. A file without extension counts only when its content is
// audio or video: most programs and scripts have no extension.
bool IsMediaFile(const std::string &path);
// Whether the file's content type, judged by its first bytes, is audio or video.
bool IsMediaContent(const std::string &path);
// Whether Qt Multimedia has a backend that can decode something. Checked
// before a player is made: without its element plugins the backend crashes
// in the player's constructor, while it reports no decodable format at all.
bool MultimediaBackendWorks();

// Reads a picture from the file with the real bytes of its path. Returns a
// null image when the file is not a readable regular file, not a picture, or
// a picture too large to decode (more than 256 MiB of pixels).
QImage LoadPicture(const std::string &path);
QImage LoadPicture(const QString &path);
// The file URL of a path, with bytes that are not UTF-8 kept percent-encoded.
QUrl MediaUrl(const std::string &path);

// The preview of the current row: a picture for picture files, a media
// player for sound and video files, and the file name below.
class PreviewPane : public QWidget
{
    Q_OBJECT
public:
    explicit PreviewPane(QWidget *parent = nullptr);
    ~PreviewPane() override;

    QLabel *const pictureLabel;     // the picture, scaled to fit with its aspect ratio kept
    QCheckBox *const previewBox;    // "Pre&view", ticked at start
    QPlainTextEdit *const nameText; // the name; read-only, tooltip = full path

    // The media player's view (video and play controls), made with the
    // player the first time a media file is shown; nullptr before that.
    [[nodiscard]] QWidget *mediaPreview() const { return m_media; }
    [[nodiscard]] QMediaPlayer *player() const { return m_player; }

    // Shows the row's file; nothing for nullptr or while previewBox is clear,
    // and nothing new when the pane already shows that file (so that a
    // playing file does not start again when its row is clicked once more).
    void preview(const results::ResultRow *row);
    // Empties the picture, stops the player and clears the name box.
    void clearPreview();
    // The full path of the file the pane shows ("" when it was cleared).
    [[nodiscard]] const std::string &shownPath() const { return m_shownPath; }
    // The picture as loaded; pictureLabel shows it scaled to its own size.
    [[nodiscard]] const QPixmap &picture() const { return m_picture; }
    // Whether a media player can be made and is available; the player is
    // made by the first call that finds a working backend.
    bool isMediaPlayerInstalled();

    // The picture shown when a picture file cannot be loaded; by default
    // "err_read.bmp" in the program's folder.
    void setErrorPicturePath(const QString &path) { m_errorPicturePath = path; }
    [[nodiscard]] const QString &errorPicturePath() const { return m_errorPicturePath; }
    // Whether a media file starts playing when it is shown (on by default).
    void setAutoPlay(bool on) { m_autoPlay = on; }
    // Replaces the backend check that isMediaPlayerInstalled makes before it
    // creates a player; used before the first media preview.
    void setBackendCheck(std::function<bool()> check) { m_backendCheck = std::move(check); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setPreviewOn(bool checked);
    void showScaledPicture();
    void showPicture(const std::string &path);
    void showMedia(const std::string &path);
    void showName(const results::ResultRow &row);
    void createPlayer();
    void togglePlayback();

    QStackedLayout *m_viewStack = nullptr;
    QWidget *m_media = nullptr;
    QVideoWidget *m_video = nullptr;
    QToolButton *m_playPause = nullptr;
    QSlider *m_position = nullptr;
    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_audio = nullptr;
    std::optional<bool> m_playerInstalled;
    std::function<bool()> m_backendCheck;
    QString m_errorPicturePath;
    QPixmap m_picture;
    std::string m_shownPath;
    bool m_autoPlay = true;
};

} // namespace tessary::window
