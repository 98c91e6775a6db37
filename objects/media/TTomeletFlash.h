#pragma once

#include "objects/browser/WebView.h"
#include "objects/core/PageLivedPlayer.h"

#include <QTimer>
#include <memory>
#include <string>

namespace tomelet {

// Action sources of the Flash object's own events.
namespace FlashSource {
inline constexpr std::uint8_t Cancelled = 15;
inline constexpr std::uint8_t Loaded = 16;
inline constexpr std::uint8_t Command = 19;
} // namespace FlashSource

// A Flash movie inside a page, played by Ruffle (the Flash player the project ships) in a web
// view made when the page is entered. Movies reach the publication through FSCommand. Where no
// Flash player can start, the object shows that it needs one and every command does nothing.
class TTomeletFlash : public PageLivedPlayer, private WebViewEvents {
public:
    TTomeletFlash(QWidget* parent, ObjectEnvironment& environment);
    ~TTomeletFlash() override;

    const std::string& FileName() const { return fileName_; }
    bool IsOpen() const { return open_; }
    bool AllowScriptAccess() const { return allowScriptAccess_; }
    // Why no object can play Flash movies on this system; empty when the player is found.
    static std::string missingFlashPlayer();
    // The player while the page shows; none otherwise.
    WebView* player() const { return view_.get(); }
    // Whether the movie has been loaded and reported as such by the player.
    bool movieLoaded() const { return movieLoaded_; }

    // Without a player (a page away, no Flash player on the system) these do nothing.
    // FlashPlay: plays, looping when `loop`.
    void play(bool loop);
    // FlashPause: pauses a playing movie, continues one this paused.
    void pauseOrContinue();
    // FlashStop: stops, running CancelAction when the movie was playing.
    void stop();
    // FlashRewind: back to the first frame. Ruffle cannot move between frames, so the movie is
    // loaded again and plays from there.
    void rewind();
    // Whether the player plays the movie now.
    bool playing();

    void ObjVarChanged(std::string_view bracketName,
                       std::optional<std::string_view> value) override;
    std::string scriptFileName() const override { return fileName_; }
    bool setScriptFileName(const std::string& fileName) override;
    void refreshByScript() override;

protected:
    void applyClassKey(PublicationKey key, const std::string& value) override;
    void paintContent(QPainter& painter) override;
    void resizeEvent(QResizeEvent* event) override;
    QWidget* playerWindow() const override { return view_ ? view_->widget() : nullptr; }
    void createPlayer() override;
    void destroyPlayer() override;
    void pageShown() override;

private:
    bool acceptNavigation(const QUrl& url, bool mainFrame) override;
    void loadStarted() override {}
    void loadProgress(int) override {}
    void loadFinished(bool succeeded) override;
    void titleChanged(const QString&) override {}
    WebView* newWindowRequested() override { return nullptr; }
    void linkHovered(const QString&) override {}
    void urlChanged(const QUrl&) override {}
    QString externalCall(const QString& method, const QString& first, const QString& second,
                         ExternalCallError& error) override;

    void loadMovie();
    void sendMovieToPlayer(bool autoStart);
    bool callPlayer(const QString& function);
    void watchEnd();
    void movieCommand(const std::string& command, const std::string& arguments);

    std::string fileName_;
    int scaleMode_ = 0;
    bool useBackgroundColour_ = false;
    bool allowContextMenu_ = false;
    bool allowScriptAccess_ = true;
    bool autoStart_ = true;
    bool loop_ = false;
    bool autoRewind_ = true;
    std::string loadedAction_;
    std::string doneAction_;
    std::string cancelAction_;

    std::unique_ptr<WebView> view_;
    QTimer endWatcher_;
    // The movie's address in the player, once the file was read.
    QString movieUrl_;
    bool hostReady_ = false;
    bool movieLoaded_ = false;
    bool open_ = false;
    bool paused_ = false;
    bool loopNow_ = false;
    // The movie is loaded again by FlashRewind: it is no new movie for LoadedAction.
    bool reloading_ = false;
    int loads_ = 0;
};

} // namespace tomelet
