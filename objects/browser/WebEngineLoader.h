#pragma once

#include "objects/browser/WebView.h"

#include <QByteArray>
#include <QString>
#include <string>

namespace tomelet {

class Package;

// The web engine of the run, loaded from its module the first time a browser object needs
// it; none, with the reason in `error`, when the module cannot be loaded. Pages read the
// embedded files of `package` (the one played last, after a chaining); links to "tomelet:"
// and to `title` without its blanks run scripts.
WebEngine* loadWebEngine(Package& package, std::string_view title, std::string& error);

// Pages read the player's own files (the Flash player's scripts, its host page) by short name,
// before the publication's: every file of `folder`, and `bytes` under `shortName`.
void servePlayerFolder(const QString& folder);
void servePlayerFile(const QString& shortName, const QByteArray& bytes);

// Chromium refuses to start its sandbox for the root user. The rule: when the player runs as
// root and QTWEBENGINE_DISABLE_SANDBOX is not set, the sandbox is switched off through the
// engine's own "--no-sandbox" switch, added to QTWEBENGINE_CHROMIUM_FLAGS (Qt's variable would
// have it print "Sandboxing disabled by user." on every run, though the user chose nothing);
// any other user keeps it, and a variable that is set is left as it is.
void applySandboxRule();

// Chromium writes its own error lines to the player's standard error, such as its zygote's
// broken pipe when the player ends while a page's process is being started: noise to whoever
// plays a publication. The rule: its log is kept to fatal errors ("--log-level=3" added to
// QTWEBENGINE_CHROMIUM_FLAGS) unless the flags already choose what it logs.
void applyLoggingRule();

} // namespace tomelet
