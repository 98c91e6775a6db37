#pragma once

#include <QByteArray>
#include <QString>

namespace tomelet {

// The page a Flash object shows: Ruffle, the Flash player the project ships, filling the page,
// and window.tomeletFlash, through which the object drives it. The page reports the movie's
// FSCommands and its loading through the external-call channel of the player's web views.
inline constexpr char FlashHostPageName[] = "tomelet-flash-host.htm";
QByteArray flashHostPage();

// How the object wants a movie shown.
struct FlashMovieSettings {
    QString url;
    bool autoStart = true;
    // "#RRGGBB", or empty for the movie's own background.
    QString backgroundColour;
    bool contextMenu = false;
    int scaleMode = 0;
};

// The script that loads a movie into the page's player.
QString flashLoadScript(const FlashMovieSettings& settings);

} // namespace tomelet
